/*
 * Serves canned HTTP answers to tests and records what clients sent. Both the server and the proxy
 * gather a connection's bytes in a buffer until takeRequest can cut a whole request from it. The
 * server then records the request, looks up its path and answers in the way the response's kind
 * asks, while the proxy passes it on and relays the answer. Slow and endless replies are driven by
 * timers and socket signals, so the thread's event loop must run for them to progress.
 */
#include "support/test_http_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

// Plus signs become spaces before the percent-decoding, so an encoded plus survives: "a+b%2Bc"
// gives "a b+c".
QString decodeComponent(QByteArray bytes) {
    bytes.replace('+', ' ');
    return QUrl::fromPercentEncoding(bytes);
}

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

QByteArray RecordedRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// The buffer and `request` stay untouched until head and body are both complete, so a caller can
// append each read and simply try again.
bool TestHttpServer::takeRequest(QByteArray& buffer, RecordedRequest& request) {
    const int headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    RecordedRequest parsed;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    parsed.method = requestLine.value(0);
    parsed.target = requestLine.value(1);
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Splitting at the line feed leaves the carriage return on each line, and it must not end
        // up in the values.
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        parsed.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            contentLength = value.toLongLong();
    }
    // The 4 is the blank line's "\r\n\r\n": with headEnd 100 and a Content-Length of 20, 124 bytes
    // are needed. Without that header the body counts as empty.
    if (buffer.size() < headEnd + 4 + contentLength)
        return false;
    parsed.body = buffer.mid(headEnd + 4, contentLength);
    buffer.remove(0, headEnd + 4 + contentLength);

    QByteArray target = parsed.target;
    if (target.startsWith("http://")) {
        const int slash = target.indexOf('/', 7);
        target = slash < 0 ? QByteArray("/") : target.mid(slash);
    }
    const int question = target.indexOf('?');
    parsed.path = question < 0 ? target : target.left(question);
    parsed.rawQuery = question < 0 ? QByteArray() : target.mid(question + 1);
    if (!parsed.rawQuery.isEmpty()) {
        for (const QByteArray& item : parsed.rawQuery.split('&')) {
            const int equals = item.indexOf('=');
            // An item without "=" is kept as a name with an empty value.
            parsed.query.append(
                {decodeComponent(equals < 0 ? item : item.left(equals)),
                 decodeComponent(equals < 0 ? QByteArray() : item.mid(equals + 1))});
        }
    }
    request = std::move(parsed);
    return true;
}

TestHttpServer::TestHttpServer(const QHostAddress& address) {
    _server.listen(address, 0);
    connect(&_server, &QTcpServer::newConnection, this, &TestHttpServer::_onConnection);
}

QString TestHttpServer::baseUrl() const {
    return QStringLiteral("http://%1:%2").arg(_server.serverAddress().toString()).arg(port());
}

void TestHttpServer::respond(const QByteArray& path, CannedResponse response) {
    // A fixed answer is stored as a handler that ignores the request, so _serve has one table to
    // look in. Setting a path again replaces its earlier answer.
    _responses.insert(
        path, [response = std::move(response)](const RecordedRequest&) { return response; });
}

void TestHttpServer::respondWith(const QByteArray& path,
                                 std::function<CannedResponse(const RecordedRequest&)> handler) {
    _responses.insert(path, std::move(handler));
}

QList<RecordedRequest> TestHttpServer::requestsTo(const QByteArray& path) const {
    QList<RecordedRequest> found;
    for (const RecordedRequest& request : _requests)
        if (request.path == path)
            found.append(request);
    return found;
}

// Only the records, answers and counters are reset. The server keeps listening on the same port,
// and a drip or flood still running goes on adding to the counters.
void TestHttpServer::clear() {
    _requests.clear();
    _responses.clear();
    _otherPaths = CannedResponse::json("{\"error\":\"no such path\"}", 404);
    _bodyBytesSent = 0;
    _floodsEnded = 0;
}

void TestHttpServer::_onConnection() {
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = _server.nextPendingConnection()) {
        // Shared with the lambda, which keeps the partial request alive between reads for as long
        // as the connection exists.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            RecordedRequest request;
            if (takeRequest(*buffer, request))
                _serve(socket, request);
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void TestHttpServer::_serve(QTcpSocket* socket, const RecordedRequest& request) {
    // Recorded before answering, so requests that are left hanging or dropped are seen by the test
    // too.
    _requests.append(request);
    const auto handler = _responses.value(request.path);
    const CannedResponse response = handler ? handler(request) : _otherPaths;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                      reasonPhrase(response.status) + "\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    switch (response.kind) {
    case CannedResponse::Kind::hang:
        // The socket stays open and silent until the client gives up.
        return;
    case CannedResponse::Kind::drop:
        socket->abort();
        return;
    case CannedResponse::Kind::stream:
    case CannedResponse::Kind::cutStream:
        socket->write(head + "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
        _stream(socket, response, 0);
        return;
    case CannedResponse::Kind::drip:
        // A length the drip never reaches, so the client keeps waiting for more.
        socket->write(head + "Content-Length: 1000000\r\nConnection: close\r\n\r\n");
        _drip(socket, response.body.isEmpty() ? QByteArray(" ") : response.body,
              response.intervalMs);
        return;
    case CannedResponse::Kind::flood: {
        // No length: the body ends when the connection does.
        socket->write(head + "Connection: close\r\n\r\n");
        // _flood copies its writer into a signal connection and also calls it directly, so the
        // count must be shared between the copies. A size of 100000 goes out as 65536 and then
        // 34464 bytes, and the empty piece after them ends the reply.
        auto remaining = std::make_shared<qint64>(response.size);
        _flood(socket, [remaining] {
            const qint64 chunk = std::min<qint64>(*remaining, 64 * 1024);
            *remaining -= chunk;
            return QByteArray(chunk, ' ');
        });
        return;
    }
    case CannedResponse::Kind::eventFlood: {
        socket->write(head + "Connection: close\r\n\r\n");
        // The 50 allows for the JSON around the text: a size of 1000 gives 950 letters in 46 bytes
        // of wrapping. At least one letter is sent, however small the size.
        const QByteArray event = "data: {\"choices\":[{\"delta\":{\"content\":\"" +
                                 QByteArray(std::max<qint64>(response.size - 50, 1), 'x') +
                                 "\"}}]}\n\n";
        _flood(socket, [event] { return event; });
        return;
    }
    case CannedResponse::Kind::reply:
        break;
    }
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    const QByteArray reply = head + "Connection: close\r\n\r\n" + response.body;
    // Holds its own copy of the reply, since a delayed send runs after this method has returned.
    const auto send = [socket, reply] {
        socket->write(reply);
        socket->disconnectFromHost();
    };
    if (response.delayMs > 0)
        QTimer::singleShot(response.delayMs, socket, send);
    else
        send();
}

// Sends one chunk per call and schedules itself for the next, so the event loop runs in between
// and the client can see the chunks arrive apart.
void TestHttpServer::_stream(QTcpSocket* socket, const CannedResponse& response, qsizetype next) {
    if (next == response.chunks.size()) {
        if (response.kind == CannedResponse::Kind::cutStream) {
            // Leaving out the closing zero chunk lets the client tell that the body is incomplete.
            socket->abort();
            return;
        }
        socket->write("0\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    const QByteArray& chunk = response.chunks[next];
    // Chunk sizes are hexadecimal, so 26 bytes are announced as "1a". A chunk must not be empty,
    // because a size of 0 ends the body.
    socket->write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
    QTimer::singleShot(response.chunkDelayMs, socket,
                       [this, socket, response, next] { _stream(socket, response, next + 1); });
}

void TestHttpServer::_drip(QTcpSocket* socket, const QByteArray& piece, int intervalMs) {
    // Owned by the socket, so the drip stops when the connection is deleted. The first piece
    // leaves after one interval, not at once.
    auto* timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, socket, [this, socket, piece] {
        if (socket->state() != QAbstractSocket::ConnectedState)
            return;
        socket->write(piece);
        _bodyBytesSent += piece.size();
    });
    timer->start(intervalMs);
}

void TestHttpServer::_flood(QTcpSocket* socket, std::function<QByteArray()> next) {
    // Writes a piece whenever the previous one has left, so the server's own memory stays small
    // and a client that stops reading stops the flood.
    auto writeChunk = [this, socket, next = std::move(next)] {
        // bytesWritten may report only part of a piece, so nothing is added until the queue is
        // empty.
        if (socket->bytesToWrite() > 0 || socket->state() != QAbstractSocket::ConnectedState)
            return;
        const QByteArray piece = next();
        if (piece.isEmpty()) {
            socket->disconnectFromHost();
            return;
        }
        socket->write(piece);
        _bodyBytesSent += piece.size();
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, writeChunk);
    // Counts every closed flood, whether the client hung up or the body was finished.
    connect(socket, &QTcpSocket::disconnected, socket, [this] { ++_floodsEnded; });
    // If the head is still queued this call returns at once, and the head's own bytesWritten
    // starts the flow.
    writeChunk();
}

TestHttpProxy::TestHttpProxy() {
    _server.listen(QHostAddress::LocalHost, 0);
    connect(&_server, &QTcpServer::newConnection, this, &TestHttpProxy::_onConnection);
}

QString TestHttpProxy::address() const {
    return QStringLiteral("127.0.0.1:%1").arg(_server.serverPort());
}

void TestHttpProxy::_onConnection() {
    while (QTcpSocket* client = _server.nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        connect(client, &QTcpSocket::readyRead, client, [this, client, buffer] {
            *buffer += client->readAll();
            RecordedRequest request;
            if (!TestHttpServer::takeRequest(*buffer, request))
                return;
            _requests.append(request);
            // The target names the origin in full, which gives the host and port to connect to,
            // with 80 when no port is given.
            const QUrl origin(QString::fromLatin1(request.target));
            // A child of the client socket, so both ends go together.
            auto* upstream = new QTcpSocket(client);
            QByteArray forwarded = request.method + ' ' + request.path +
                                   (request.rawQuery.isEmpty() ? "" : "?" + request.rawQuery) +
                                   " HTTP/1.1\r\n";
            for (const auto& [name, value] : request.headers)
                if (!name.startsWith("Proxy-"))
                    forwarded += name + ": " + value + "\r\n";
            forwarded += "\r\n" + request.body;
            connect(upstream, &QTcpSocket::connected, upstream,
                    [upstream, forwarded] { upstream->write(forwarded); });
            // Bytes are relayed unparsed as they come, so a chunked reply keeps its framing.
            connect(upstream, &QTcpSocket::readyRead, client,
                    [upstream, client] { client->write(upstream->readAll()); });
            // The origin closing marks the end of the reply. The client's side closes only after
            // the bytes queued for it have been written.
            connect(upstream, &QTcpSocket::disconnected, client,
                    [client] { client->disconnectFromHost(); });
            upstream->connectToHost(origin.host(), quint16(origin.port(80)));
        });
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    }
}

bool waitUntil(const std::function<bool()>& done) {
    QDeadlineTimer guard(60000);
    // Servers made on this thread answer from its event loop, so a wait that blocked would also
    // stop the replies it waits for.
    while (!done() && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    // Asked once more because the loop may have ended on the time limit, so `done` must bear being
    // called repeatedly.
    return done();
}
