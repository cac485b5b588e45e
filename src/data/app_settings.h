#pragma once

#include "data/shortcut_bindings.h"
#include "pdf/pdf_page_colours.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

class QSettings;

// Tells its listeners that the user saved the settings (UI thread only); what changed is read
// back with AppSettings::load().
class SettingsNotifier : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void saved();
};

// The choices of the settings screen, as the screen shows them. They are kept in the preferences
// under the group "settings" with stable identifiers ("light", "dark", ...) rather than the
// screen's texts, so that a translated screen reads the same file.
struct AppSettings {
    static inline const QString kGroup = QStringLiteral("settings");
    // The colours the annotation tools may start with, in the order the screen shows them.
    static const QList<QRgb>& annotationColors();
    // The page cache sizes the screen offers, in MiB.
    static const QList<int>& pageCacheChoices();

    QString language = QStringLiteral("中文");
    QString theme = QStringLiteral("浅色");
    QString startupAction = QStringLiteral("打开主页");
    QString readingMode = QStringLiteral("单页");
    int zoomLevel = 100;
    QString pageTurnAnimation = QStringLiteral("滑动");
    int preloadPages = 3;
    // The byte budget of the reader's rendered pages, in MiB.
    int pageCacheMiB = 128;
    QColor annotationColor = QColor::fromRgba(0xFFFFA726);
    // "原色", "夜间", "护眼" or "自定义" (paper and ink below).
    QString pageColours = QStringLiteral("原色");
    QColor customPaper = QColor::fromRgb(0x2B, 0x2B, 0x2B);
    QColor customInk = QColor::fromRgb(0xE8, 0xDD, 0xC8);
    ShortcutBindings shortcuts;

    // The page colour choices in the order the screen and the reader's button offer them.
    static const QStringList& pageColourChoices();
    // How the reader's views draw pages with the chosen page colours.
    PdfPageColours pageColoursToDraw() const;
    // The choice after `choice` in pageColourChoices(), from the last back to the first.
    static QString pageColoursAfter(const QString& choice);

    bool darkTheme() const { return theme == QStringLiteral("深色"); }

    // Logs, once per key and value, that a stored value is unusable and the default is used.
    static void reportFallback(const QString& key, const QString& stored);

    // Each option on its own: a value that is missing, unknown or out of range gives that
    // option's default (logged once per value) and leaves the stored text as it is.
    static AppSettings fromPreferences(QSettings& prefs);
    // The stored form of every option: full key ("settings/theme") -> value.
    QVariantMap toPreferenceValues() const;
    // Writes every option through the program's preferences store. The reason when nothing was
    // written, as writePreferences gives it.
    std::optional<QString> save() const;
    // The stored settings of the program's preferences.
    static AppSettings load();
    static SettingsNotifier* notifier();

    bool operator==(const AppSettings&) const = default;
};
