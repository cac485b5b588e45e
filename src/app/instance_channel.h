#pragma once

#include <QLocalServer>
#include <QObject>
#include <QStringList>

// How a second start reaches the program already running on the same shelf: the running one
// listens on a local socket named after the user and the configuration folder; a second start
// sends its files there (none: just show the window) and exits. Both ends accept only a peer of
// the same user, whatever the socket file's permissions.
class InstanceChannel : public QObject {
    Q_OBJECT
public:
    explicit InstanceChannel(QObject* parent = nullptr);

    // Starts listening; false (logged) when the socket cannot be made: then the program runs
    // without taking hand-overs.
    bool listen();

    // Sends `files` to the running program and waits until it has taken them. False when no
    // program answered within `timeoutMs`.
    static bool handOver(const QStringList& files, int timeoutMs);

    static QString serverName();

Q_SIGNALS:
    // Files another start was asked to open; empty when it was started without files.
    void filesReceived(const QStringList& files);

private:
    void _accept();

    QLocalServer _server;
};
