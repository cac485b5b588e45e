#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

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
    enum class Kind { reply, hang, drop };
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    Kind kind = Kind::reply;
    // A reply that waits this long after the request arrived.
    int delayMs = 0;

    static CannedResponse json(QByteArray body, int status = 200) {
        return {status, std::move(body), "application/json", Kind::reply};
    }
    static CannedResponse text(QByteArray body) {
        return {200, std::move(body), "text/plain", Kind::reply};
    }
    static CannedResponse hang() { return {0, {}, {}, Kind::hang}; }
    static CannedResponse drop() { return {0, {}, {}, Kind::drop}; }
    static CannedResponse delayed(CannedResponse response, int delayMs) {
        response.delayMs = delayMs;
        return response;
    }
};

// A small HTTP/1.1 server on 127.0.0.1 (any free port) that records every request and answers
// each path with its canned response (404 for unknown paths), closing the connection after each
// reply. It runs on the test's event loop.
class TestHttpServer : public QObject {
    Q_OBJECT
public:
    TestHttpServer();

    QString baseUrl() const;
    quint16 port() const { return _server.serverPort(); }
    void respond(const QByteArray& path, CannedResponse response);
    const QList<RecordedRequest>& requests() const { return _requests; }
    QList<RecordedRequest> requestsTo(const QByteArray& path) const;
    void clear();

    // Reads one complete request from `buffer` (removing it); false while it is incomplete.
    static bool takeRequest(QByteArray& buffer, RecordedRequest& request);

private:
    void _onConnection();
    void _serve(QTcpSocket* socket, const RecordedRequest& request);

    QTcpServer _server;
    QHash<QByteArray, CannedResponse> _responses;
    QList<RecordedRequest> _requests;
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
