#include "utils/preferences.h"

std::unique_ptr<QSettings> openPreferences() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Lekto"), QStringLiteral("Lekto"));
}
