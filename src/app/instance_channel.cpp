#include "app/instance_channel.h"

#include "app/instance_lock.h"
#include "utils/logger.h"
#include "utils/native_path.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// A hand-over is a list of paths; anything larger is not one.
constexpr qint64 kMaxMessageBytes = 1 << 20;
constexpr char kTaken = '1';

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
    const QByteArray folder =
        QCryptographicHash::hash(
            NativePath::toBytes(QFileInfo(InstanceLock::lockPath()).absolutePath()),
            QCryptographicHash::Sha1)
            .toHex()
            .left(12);
    return QStringLiteral("lekto-%1-%2").arg(getuid()).arg(QString::fromLatin1(folder));
}

bool InstanceChannel::listen() {
    // Only the lock holder gets here, so a socket left by a program that died is stale.
    QLocalServer::removeServer(serverName());
    if (_server.listen(serverName()))
        return true;
    logger().warning(QStringLiteral("Cannot take files from other starts"), _server.errorString());
    return false;
}

void InstanceChannel::_accept() {
    while (QLocalSocket* socket = _server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A message is its length (4 bytes) and the paths, each ended by a NUL byte.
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
            QList<QByteArray> paths = body.split('\0');
            paths.removeLast(); // after the last terminator
            QStringList files;
            for (const QByteArray& path : std::as_const(paths))
                files << NativePath::fromBytes(path);
            logger().info(QStringLiteral("Handed over by another start: ") +
                          QString::number(files.size()) + QStringLiteral(" files"));
            Q_EMIT filesReceived(files);
            socket->write(&kTaken, 1);
            socket->disconnectFromServer();
        });
    }
}

bool InstanceChannel::handOver(const QStringList& files, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    QByteArray body;
    for (const QString& file : files)
        body += NativePath::toBytes(file) + '\0';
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
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
        while (socket.bytesAvailable() == 0 &&
               socket.waitForReadyRead(int(deadline.remainingTime()))) {
        }
        return socket.read(1) == QByteArray(1, kTaken);
    } while (!deadline.hasExpired());
    return false;
}
