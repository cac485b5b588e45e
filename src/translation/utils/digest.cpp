/*
 * Wraps Qt's hash classes for signing requests; the two plain digests return hexadecimal text, the
 * HMAC raw bytes.
 */
#include "translation/utils/digest.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

QByteArray md5Hex(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex();
}

QByteArray sha256Hex(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

QByteArray hmacSha256(const QByteArray& key, const QByteArray& data) {
    // Qt takes the message first and the key second, the reverse of this function's parameters.
    return QMessageAuthenticationCode::hash(data, key, QCryptographicHash::Sha256);
}
