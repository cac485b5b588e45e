#pragma once

#include <QByteArray>

// Lower-case hexadecimal digests of raw bytes (text is hashed as its UTF-8 bytes).
QByteArray md5Hex(const QByteArray& data);
QByteArray sha256Hex(const QByteArray& data);
// The raw 32-byte HMAC-SHA256 of `data` under `key`.
QByteArray hmacSha256(const QByteArray& key, const QByteArray& data);
