#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

// The network side of one chat request, on its client's network thread. Qt's HTTP layer takes a
// fast reply off the socket as fast as it comes, whatever the reply's read buffer size, and hands
// it to the reply's thread; read on a busy UI thread, a flood would pile up there without bound.
// Read here, the reply's size is checked as it arrives and the request ends at the cap however
// busy the UI thread is. It asks for a streamed reply and also takes a service that answers in
// one piece.
//
// Made on the UI thread, moved to the network thread before start(); it then tells its
// completion, by queued signals, what the reply's text grew by, and ends with exactly one of
// succeeded() and failed(). It never deletes itself: its completion does, with deleteLater(),
// which also aborts the request.
class ChatStream : public QObject {
    Q_OBJECT
public:
    struct Request {
        QNetworkRequest request;
        QByteArray body;
        QString apiKey; // empty: the request carries no credential
        std::chrono::milliseconds idleTimeout;
        std::chrono::seconds deadline;
    };

    explicit ChatStream(Request request);

    // On the network thread: sends the request through `manager`, which becomes the parent.
    void start(QNetworkAccessManager* manager);

Q_SIGNALS:
    void grew(const QString& delta);
    void succeeded();
    // `reason` is short, readable, and never holds the API key.
    void failed(const QString& reason);

private:
    void _onReadyRead();
    void _onFinished();
    void _takeEventLines(bool atEnd);
    void _dispatchEvent();
    void _announceText();
    void _finishStream();
    void _finishBody();
    void _succeed();
    void _fail(const QString& reason);
    void _end();
    QString _failureFromStatus(int status) const;

    Request _request;
    QPointer<QNetworkReply> _reply;
    QTimer _idle{this};
    QTimer _deadline{this};
    QByteArray _buffer;
    qint64 _received = 0;
    bool _streaming = false;
    bool _modeKnown = false;
    QByteArray _eventData;
    bool _sawDone = false;
    bool _sawText = false;
    QString _pending; // text of the piece being read, announced once per piece
    bool _finished = false;
};
