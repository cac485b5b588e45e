#pragma once

#include "ui/home/book_opener.h"

#include <QList>
#include <QLocalServer>
#include <QObject>

// How a second start reaches the program already running on the same shelf: the running one
// listens on a local socket named after the user and the configuration folder; a second start
// sends its files there (none: just show the window), each with the page it was asked to open
// at, and exits. Both ends accept only a peer of
// the same user, whatever the socket file's permissions.
//
// What a peer sends is bounded so that no message can hold up the window: a hand-over of at most
// kMaxMessageBytes and kMaxFiles files, at most kMaxConnections peers at once, each closed when
// its message has not come within kIdleTimeoutMs. Entries that are empty, relative or not files
// are dropped, and whatever was dropped is told in one message.
class InstanceChannel : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxMessageBytes = 1 << 20;
    static constexpr int kMaxFiles = 1000;
    static constexpr int kMaxConnections = 8;
    static constexpr int kIdleTimeoutMs = 3000;

    explicit InstanceChannel(QObject* parent = nullptr);

    // Starts listening; false (logged) when the socket cannot be made: then the program runs
    // without taking hand-overs.
    bool listen();

    // Sends `books` to the running program and waits until it has taken them. False when no
    // program answered within `timeoutMs` (one busy with other peers is tried again meanwhile).
    static bool handOver(const QList<BookToOpen>& books, int timeoutMs);

    static QString serverName();
    // Whether a program of this user takes hand-overs now; the lock where no lock file can be
    // made.
    static bool isServed();

Q_SIGNALS:
    // Files another start was asked to open; empty when it was started without files.
    void filesReceived(const QList<BookToOpen>& books);
    // Once for a hand-over that was not taken whole, after filesReceived().
    void messageForUser(const QString& message);

private:
    void _accept();
    void _take(const QByteArray& body);

    QLocalServer _server;
    int _open = 0; // connected peers
};
