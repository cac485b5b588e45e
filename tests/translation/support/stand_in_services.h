#pragma once

#include "support/test_http_server.h"

#include <QString>
#include <QStringList>

// The ten implemented services, in the registry's order.
QStringList implementedServices();

// Makes `server` answer every service's request with a well-formed reply whose translation is
// `answer(service)`, each after `delayMs(service)` milliseconds.
void answerAsEveryService(TestHttpServer& server,
                          const std::function<QString(const QString& service)>& answer,
                          const std::function<int(const QString& service)>& delayMs);

// The path a service's translation request goes to (for Bing the second request).
QByteArray servicePath(const QString& service);
