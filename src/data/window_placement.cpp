/*
 * Stores the window's frame and maximised flag under two preference keys; a load needs a usable
 * frame, while a missing flag reads as false.
 */
#include "data/window_placement.h"

#include "data/app_settings.h"
#include "utils/preferences.h"

std::optional<WindowPlacement> WindowPlacement::load() {
    const auto prefs = openPreferences();
    if (!prefs->contains(kGeometryKey))
        return std::nullopt;
    const QVariant stored = prefs->value(kGeometryKey);
    // A value of another type becomes a null rectangle of width 0, which the next test rejects.
    const QRect geometry = stored.typeId() == QMetaType::QRect ? stored.toRect() : QRect();
    if (geometry.width() <= 0 || geometry.height() <= 0) {
        AppSettings::reportFallback(kGeometryKey, stored.toString());
        return std::nullopt;
    }
    return WindowPlacement{geometry, prefs->value(kMaximizedKey).toBool()};
}

std::optional<QString> WindowPlacement::save() const {
    return writePreferences({{kGeometryKey, geometry}, {kMaximizedKey, maximized}});
}
