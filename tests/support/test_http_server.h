#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <atomic>
#include <functional>
#include <utility>

class QTcpSocket;

// One request as it arrived on the wire.
struct RecordedRequest {
    QByteArray method;
    // The request target as sent: origin form ("/path") or, to a proxy, absolute form.
    QByteArray target;
    QByteArray path;
    QByteArray rawQuery;
    // Query items percent-decoded ("+" too), in order.
    QList<std::pair<QString, QString>> query;
    // Header lines in order, names as sent.
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The first header of that name (case-insensitive); empty when absent.
    QByteArray header(const QByteArray& name) const;
};

struct CannedResponse {
    // reply: the body at once; hang: never answer; drop: close without answering; stream: the
    // chunks one by one, `chunkDelayMs` apart, in chunked encoding; cutStream: the same, but
    // the connection is cut before the last chunk's end; drip: a 200 head that promises a long
    // body, then `body` (one space when empty) every `intervalMs`, without end; flood: a 200
    // reply of `size` bytes without a declared length, written as fast as the client reads them,
    // until it hangs up; eventFlood: server-sent events of `size` bytes each, as fast as the
    // client reads them, without end.
    enum class Kind { reply, hang, drop, stream, cutStream, drip, flood, eventFlood };
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    Kind kind = Kind::reply;
    QList<QByteArray> chunks;
    int chunkDelayMs = 10;
    // Further header lines ("Location", ...).
    QList<std::pair<QByteArray, QByteArray>> headers;
    int intervalMs = 0;
    qint64 size = 0;
    // A reply that waits this long after the request arrived.
    int delayMs = 0;

    static CannedResponse json(QByteArray body, int status = 200) {
        return make(status, std::move(body), "application/json", Kind::reply);
    }
    static CannedResponse text(QByteArray body) {
        return make(200, std::move(body), "text/plain", Kind::reply);
    }
    static CannedResponse hang() { return make(0, {}, {}, Kind::hang); }
    static CannedResponse drop() { return make(0, {}, {}, Kind::drop); }
    static CannedResponse stream(QList<QByteArray> chunks, QByteArray contentType) {
        CannedResponse response = make(200, {}, std::move(contentType), Kind::stream);
        response.chunks = std::move(chunks);
        return response;
    }
    static CannedResponse redirect(int status, QByteArray location) {
        CannedResponse response = make(status, {}, "text/plain", Kind::reply);
        response.headers.append({"Location", std::move(location)});
        return response;
    }

    static CannedResponse make(int status, QByteArray body, QByteArray contentType, Kind kind) {
        CannedResponse response;
        response.status = status;
        response.body = std::move(body);
        response.contentType = std::move(contentType);
        response.kind = kind;
        return response;
    }
    static CannedResponse delayed(CannedResponse response, int delayMs) {
        response.delayMs = delayMs;
        return response;
    }
    static CannedResponse drip(int intervalMs) {
        CannedResponse response = make(200, {}, "application/json", Kind::drip);
        response.intervalMs = intervalMs;
        return response;
    }
    static CannedResponse flood(qint64 size) {
        CannedResponse response = make(200, {}, "application/json", Kind::flood);
        response.size = size;
        return response;
    }
    // An event stream that sends `piece` every `intervalMs` and never ends.
    static CannedResponse eventDrip(QByteArray piece, int intervalMs) {
        CannedResponse response = drip(intervalMs);
        response.contentType = "text/event-stream";
        response.body = std::move(piece);
        return response;
    }
    static CannedResponse eventFlood(qint64 eventSize) {
        CannedResponse response = make(200, {}, "text/event-stream", Kind::eventFlood);
        response.size = eventSize;
        return response;
    }
};

// A small HTTP/1.1 server on 127.0.0.1 (or another loopback address; any free port) that records
// every request and answers each path with its canned response (404 for unknown paths unless told
// otherwise), closing the connection after each reply. It runs on the event loop of the thread
// that made it.
class TestHttpServer : public QObject {
    Q_OBJECT
public:
    explicit TestHttpServer(const QHostAddress& address = QHostAddress::LocalHost);

    QString baseUrl() const;
    quint16 port() const { return _server.serverPort(); }
    void respond(const QByteArray& path, CannedResponse response);
    // Answers `path` by what `handler` makes of each request.
    void respondWith(const QByteArray& path,
                     std::function<CannedResponse(const RecordedRequest&)> handler);
    // The answer for every path without one of its own (else 404).
    void respondToOtherPaths(CannedResponse response) { _otherPaths = std::move(response); }
    const QList<RecordedRequest>& requests() const { return _requests; }
    QList<RecordedRequest> requestsTo(const QByteArray& path) const;
    // Body bytes handed to the network by drip and flood replies so far, and the flood replies
    // whose connection has closed; both may be read from any thread.
    qint64 bodyBytesSent() const { return _bodyBytesSent; }
    int floodsEnded() const { return _floodsEnded; }
    void clear();

    // Reads one complete request from `buffer` (removing it); false while it is incomplete.
    static bool takeRequest(QByteArray& buffer, RecordedRequest& request);

private:
    void _onConnection();
    void _serve(QTcpSocket* socket, const RecordedRequest& request);
    void _drip(QTcpSocket* socket, const QByteArray& piece, int intervalMs);
    // Writes `next()` whenever the previous piece has left, until it gives nothing.
    void _flood(QTcpSocket* socket, std::function<QByteArray()> next);

    QTcpServer _server;
    void _stream(QTcpSocket* socket, const CannedResponse& response, qsizetype next);

    QHash<QByteArray, std::function<CannedResponse(const RecordedRequest&)>> _responses;
    CannedResponse _otherPaths = CannedResponse::json("{\"error\":\"no such path\"}", 404);
    QList<RecordedRequest> _requests;
    std::atomic<qint64> _bodyBytesSent = 0;
    std::atomic<int> _floodsEnded = 0;
};

// A plain HTTP proxy on 127.0.0.1 that forwards absolute-form requests to their origin and
// records what it received.
class TestHttpProxy : public QObject {
    Q_OBJECT
public:
    TestHttpProxy();

    QString address() const; // "127.0.0.1:port"
    const QList<RecordedRequest>& requests() const { return _requests; }

private:
    void _onConnection();

    QTcpServer _server;
    QList<RecordedRequest> _requests;
};

// Runs the event loop until `done` holds, or at most 60 s (a guard for broken tests, not a
// measurement); answers `done()`.
bool waitUntil(const std::function<bool()>& done);
