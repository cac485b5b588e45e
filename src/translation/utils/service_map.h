#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <utility>

using ServiceEntries = QList<std::pair<QString, QString>>;

// Service key to display name, for all thirteen services in display order; made afresh on
// each call. Three keys (cambridgeDict, minimax, zhipuai) have no implementation yet.
ServiceEntries translationServiceMap();
// Service key to the name of its logo badge (volcengine and volcengineFree share one).
ServiceEntries translationServiceLogoMap();

// The logo badge of a service key, `size` pixels square: a rounded tile in the service's colour
// with its initials, drawn here. A null image for keys outside the registry.
QImage translationServiceLogo(const QString& key, int size);
