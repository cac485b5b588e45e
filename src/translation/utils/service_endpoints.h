#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

// The base URL ("scheme://host[:port]") of one service endpoint: the value under
// `overrides` (see TranslationSettings::serviceHosts) when set, else the service's public HTTPS
// host. Names: baidu, youdao, volcengine, niutrans, caiyun, google, bingAuth, bing, deeplFree,
// yandex, volcengineFree. An override that is not an http(s) URL of a bare host gives an invalid
// URL, so the call fails instead of sending the text somewhere unintended.
QUrl serviceEndpoint(const QString& name, const QHash<QString, QString>& overrides);

// The value of the "Host" header for requests to `endpoint`: the host, with the port when it is
// not the scheme's default.
QByteArray hostHeader(const QUrl& endpoint);
