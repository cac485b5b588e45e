#include "app/instance_channel.h"

#include "app/instance_lock.h"
#include "utils/logger.h"
#include "utils/native_path.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr char kTaken = '1';
// An entry that gives the page of the file in the entry after it. No path starts so: a path
// handed over is absolute.
constexpr char kPagePrefix[] = "#page=";

// Whether the other end of a connected local socket runs as this user (Linux peer credentials;
// the socket lives in a shared folder, so its name alone proves nothing).
bool peerIsThisUser(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t length = sizeof peer;
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0)
        return false;
    return peer.uid == getuid();
}

} // namespace

InstanceChannel::InstanceChannel(QObject* parent)
    : QObject(parent) {
    _server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&_server, &QLocalServer::newConnection, this, &InstanceChannel::_accept);
}

QString InstanceChannel::serverName() {
    // One program per configuration folder (the instance lock), so one socket per folder too.
    return QStringLiteral("lekto-") + InstanceLock::folderKey();
}

bool InstanceChannel::isServed() {
    QLocalSocket socket;
    socket.connectToServer(serverName());
    return socket.waitForConnected(1000) && peerIsThisUser(socket);
}

bool InstanceChannel::listen() {
    // Only the lock holder (or, with no lock to be had, a start that found no one serving) gets
    // here, so a socket left by a program that died is stale.
    QLocalServer::removeServer(serverName());
    if (_server.listen(serverName()))
        return true;
    logger().warning(QStringLiteral("Cannot take files from other starts"), _server.errorString());
    return false;
}

void InstanceChannel::_accept() {
    while (QLocalSocket* socket = _server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (_open >= kMaxConnections || !peerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++_open;
        connect(socket, &QObject::destroyed, this, [this] { --_open; });
        // A peer that connects and says nothing, or says it slowly, gives up its place.
        QTimer::singleShot(kIdleTimeoutMs, socket, [socket] { socket->abort(); });
        socket->setReadBufferSize(kMaxMessageBytes + qint64(sizeof(quint32)));
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A message is its length (4 bytes) and the entries, each ended by a NUL byte: the
            // paths, each after the entry of its page when it has one.
            QDataStream in(socket);
            in.startTransaction();
            quint32 length = 0;
            in >> length;
            if (in.status() != QDataStream::Ok) {
                in.rollbackTransaction();
                return;
            }
            if (length > kMaxMessageBytes) {
                socket->abort();
                return;
            }
            QByteArray body(qsizetype(length), Qt::Uninitialized);
            if (in.readRawData(body.data(), int(length)) != int(length)) {
                in.rollbackTransaction();
                return; // the rest is still on its way
            }
            in.commitTransaction();
            // Answered first: what the window does with the files is no concern of the peer's.
            socket->write(&kTaken, 1);
            socket->flush();
            socket->disconnectFromServer();
            _take(body);
        });
    }
}

void InstanceChannel::_take(const QByteArray& body) {
    QList<BookToOpen> files;
    qsizetype dropped = 0;
    int page = 0; // for the next path
    for (qsizetype at = 0; at < body.size();) {
        qsizetype end = body.indexOf('\0', at);
        if (end < 0)
            end = body.size(); // no terminator: the last entry was cut
        const QByteArrayView entry(body.constData() + at, end - at);
        at = end + 1;
        if (entry.startsWith(kPagePrefix)) {
            page = std::max(0, entry.sliced(qsizetype(sizeof kPagePrefix) - 1).toInt());
            continue;
        }
        const int pageOfEntry = std::exchange(page, 0);
        if (entry.isEmpty() || files.size() >= kMaxFiles) {
            ++dropped;
            continue;
        }
        const QString path = NativePath::fromBytes(entry.toByteArray());
        const QFileInfo info(path);
        if (info.isAbsolute() && info.isFile())
            files << BookToOpen{path, pageOfEntry};
        else
            ++dropped;
    }
    logger().info(QStringLiteral("Handed over by another start: ") + QString::number(files.size()) +
                  QStringLiteral(" files"));
    Q_EMIT filesReceived(files);
    if (dropped > 0) {
        logger().warning(QStringLiteral("Entries of a hand-over left out: ") +
                         QString::number(dropped));
        Q_EMIT messageForUser(
            tr("另一次启动交来的 %1 项未打开：不是文件，或超过 %2 项").arg(dropped).arg(kMaxFiles));
    }
}

bool InstanceChannel::handOver(const QList<BookToOpen>& books, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    QByteArray body;
    for (const BookToOpen& book : books) {
        if (book.page > 0)
            body += kPagePrefix + QByteArray::number(book.page) + '\0';
        body += NativePath::toBytes(book.path) + '\0';
    }
    QByteArray message;
    QDataStream(&message, QIODevice::WriteOnly) << quint32(body.size());
    message += body;
    // The running program may be starting: it holds the lock a moment before it listens.
    do {
        QLocalSocket socket;
        socket.connectToServer(serverName());
        if (!socket.waitForConnected(int(deadline.remainingTime()))) {
            usleep(100 * 1000);
            continue;
        }
        if (!peerIsThisUser(socket))
            return false;
        socket.write(message);
        while (socket.bytesToWrite() > 0 &&
               socket.waitForBytesWritten(int(deadline.remainingTime()))) {
        }
        while (socket.bytesAvailable() == 0 &&
               socket.waitForReadyRead(int(deadline.remainingTime()))) {
        }
        if (socket.read(1) == QByteArray(1, kTaken))
            return true;
        // Closed without an answer: the program is busy with other peers.
        usleep(100 * 1000);
    } while (!deadline.hasExpired());
    return false;
}
