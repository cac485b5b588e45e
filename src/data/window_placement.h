#pragma once

#include <QRect>
#include <QString>

#include <optional>

// Where the main window was when it last closed: its normal (not maximised) frame and whether it
// was maximised, kept in the preferences under "window/geometry" and "window/maximized".
struct WindowPlacement {
    static inline const QString kGeometryKey = QStringLiteral("window/geometry");
    static inline const QString kMaximizedKey = QStringLiteral("window/maximized");

    QRect geometry;
    bool maximized = false;

    // What the preferences hold; nothing when there is no geometry or it is not a rectangle with
    // an area (a broken value is logged).
    static std::optional<WindowPlacement> load();
    // Written as the other preferences are, all or nothing; the reason when it failed.
    std::optional<QString> save() const;

    bool operator==(const WindowPlacement&) const = default;
};
