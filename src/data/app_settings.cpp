/*
 * Translates the settings between the texts the screen shows and the identifiers kept in the
 * preferences. fromPreferences() starts from a default AppSettings and lets the read helpers
 * replace a field only when the stored value is usable; toPreferenceValues() goes back through the
 * same tables. Unusable values go to reportFallback(), which shares one set of already logged
 * entries across the process. The page colour functions serve the reader with the same texts.
 */
#include "data/app_settings.h"

#include "utils/logger.h"
#include "utils/preferences.h"

#include <QMutex>
#include <QSet>
#include <QSettings>

#include <functional>

namespace {

using Choices = QList<std::pair<QString, QString>>; // screen text -> stored identifier

// In each of these tables the first entry is also the field's default in AppSettings, and idOf()
// falls back to it. The identifiers are in users' files: once one is changed here, values stored
// under the old one are read as unknown.
const Choices kLanguages = {{QStringLiteral("中文"), "zh"}, {QStringLiteral("English"), "en"}};
const Choices kThemes = {{QStringLiteral("浅色"), "light"}, {QStringLiteral("深色"), "dark"}};
const Choices kStartupActions = {{QStringLiteral("打开主页"), "home"},
                                 {QStringLiteral("打开最后阅读的文档"), "lastDocument"},
                                 {QStringLiteral("显示打开文件对话框"), "openFileDialog"}};
const Choices kReadingModes = {{QStringLiteral("单页"), "single"},
                               {QStringLiteral("双页"), "double"},
                               {QStringLiteral("连续"), "continuous"}};
const Choices kAnimations = {{QStringLiteral("滑动"), "slide"},
                             {QStringLiteral("淡入淡出"), "fade"},
                             {QStringLiteral("无动画"), "none"}};
const Choices kPageColours = {{QStringLiteral("原色"), "original"},
                              {QStringLiteral("夜间"), "night"},
                              {QStringLiteral("护眼"), "sepia"},
                              {QStringLiteral("自定义"), "custom"}};
const QList<int> kPreloadChoices = {1, 3, 5};
constexpr int kMinZoom = 50;
constexpr int kMaxZoom = 200;
constexpr int kZoomStep = 10;

QString fullKey(const char* key) {
    return AppSettings::kGroup + QLatin1Char('/') + QLatin1String(key);
}

// A field is written only on a match, so the caller must pass it in already holding the default.
// With kThemes, a stored "dark" sets "深色"; a stored "深色" is unknown and is reported. A missing key
// is normal and is not reported.
void readChoice(QSettings& prefs, const char* key, const Choices& choices, QString& field) {
    const QString name = fullKey(key);
    if (!prefs.contains(name))
        return;
    const QString stored = prefs.value(name).toString();
    for (const auto& [text, id] : choices) {
        if (id == stored) {
            field = text;
            return;
        }
    }
    AppSettings::reportFallback(name, stored);
}

void readInt(QSettings& prefs, const char* key, const std::function<bool(int)>& valid, int& field) {
    const QString name = fullKey(key);
    if (!prefs.contains(name))
        return;
    const QString stored = prefs.value(name).toString();
    bool ok = false;
    // The value is parsed from its text, so a number and a string in the file read alike. `ok` is
    // false for text that is no number or does not fit an int.
    const int value = stored.trimmed().toInt(&ok);
    if (ok && valid(value))
        field = value;
    else
        AppSettings::reportFallback(name, stored);
}

// Any opaque colour, stored as #rrggbb.
void readColour(QSettings& prefs, const char* key, QColor& field) {
    const QString name = fullKey(key);
    if (!prefs.contains(name))
        return;
    const QString stored = prefs.value(name).toString();
    const QColor colour = QColor::fromString(stored);
    // Translucent colours are refused: "#80ffffff" parses with alpha 128, which saving as HexRgb
    // would lose. Colour names that Qt knows, such as "red", are accepted and become #rrggbb at
    // the next save.
    if (colour.isValid() && colour.alpha() == 255)
        field = colour;
    else
        AppSettings::reportFallback(name, stored);
}

QString idOf(const Choices& choices, const QString& text) {
    for (const auto& [choice, id] : choices) {
        if (choice == text)
            return id;
    }
    // A text that is not in the table is stored as the first choice, for example "zh" for a
    // language. `choices` must not be empty.
    return choices.first().second;
}

} // namespace

// A broken file is read at every start and every opening of the screen; one entry per value is
// enough.
void AppSettings::reportFallback(const QString& key, const QString& stored) {
    // The lock is held over the lookup, the insertion and the log call, so two threads that meet
    // the same bad value log it once. The value is part of the entry, so another bad value under
    // the same key is logged too.
    static QMutex mutex;
    static QSet<QString> reported;
    const QMutexLocker lock(&mutex);
    const QString entry = key + QLatin1Char('=') + stored;
    if (reported.contains(entry))
        return;
    reported.insert(entry);
    logger().warning(
        QStringLiteral("Unknown setting %1 = \"%2\"; using the default").arg(key, stored));
}

const QList<QRgb>& AppSettings::annotationColors() {
    // Written as 0xAARRGGBB. fromPreferences() compares all four channels, so each entry needs its
    // alpha of FF to match an opaque stored colour. The first entry equals the default of
    // annotationColor.
    static const QList<QRgb> colors = {0xFFFFA726, 0xFFFFD54F, 0xFFEF5350, 0xFF42A5F5,
                                       0xFF5C6BC0, 0xFF66BB6A, 0xFF78909C};
    return colors;
}

const QStringList& AppSettings::pageColourChoices() {
    static const QStringList choices = [] {
        QStringList texts;
        for (const auto& [text, id] : kPageColours)
            texts << text;
        return texts;
    }();
    return choices;
}

QString AppSettings::pageColoursAfter(const QString& choice) {
    const QStringList& choices = pageColourChoices();
    // With four choices, "自定义" at index 3 gives (3 + 1) % 4 = 0, the first. An unknown text has
    // index -1 and also gives the first.
    return choices[(choices.indexOf(choice) + 1) % choices.size()];
}

PdfPageColours AppSettings::pageColoursToDraw() const {
    // These texts must stay equal to those in kPageColours; one that differs falls through to the
    // original colours.
    if (pageColours == QStringLiteral("夜间"))
        return PdfPageColours::night();
    if (pageColours == QStringLiteral("护眼"))
        return PdfPageColours::sepia();
    if (pageColours == QStringLiteral("自定义"))
        return PdfPageColours::mapped(customPaper.rgb(), customInk.rgb());
    return PdfPageColours::original();
}

const QList<int>& AppSettings::pageCacheChoices() {
    static const QList<int> choices = {64, 128, 256, 512};
    return choices;
}

AppSettings AppSettings::fromPreferences(QSettings& prefs) {
    AppSettings s;
    readChoice(prefs, "language", kLanguages, s.language);
    readChoice(prefs, "theme", kThemes, s.theme);
    readChoice(prefs, "startupAction", kStartupActions, s.startupAction);
    readChoice(prefs, "defaultReadingMode", kReadingModes, s.readingMode);
    // Steps of ten from 50 to 200: 110 is taken, while 115 and 210 give the default.
    readInt(
        prefs, "defaultZoom",
        [](int v) { return v >= kMinZoom && v <= kMaxZoom && v % kZoomStep == 0; }, s.zoomLevel);
    readChoice(prefs, "pageTurnAnimation", kAnimations, s.pageTurnAnimation);
    readInt(
        prefs, "preloadPages", [](int v) { return kPreloadChoices.contains(v); }, s.preloadPages);
    readInt(
        prefs, "pageCacheMiB", [](int v) { return pageCacheChoices().contains(v); },
        s.pageCacheMiB);

    readChoice(prefs, "pageColours", kPageColours, s.pageColours);
    readColour(prefs, "customPaper", s.customPaper);
    readColour(prefs, "customInk", s.customInk);

    // Not read with readColour(), because a valid colour is not enough here: it must be one of
    // annotationColors().
    const QString colorKey = fullKey("annotationColor");
    if (prefs.contains(colorKey)) {
        const QString stored = prefs.value(colorKey).toString();
        const QColor color = QColor::fromString(stored);
        if (color.isValid() && annotationColors().contains(color.rgba()))
            s.annotationColor = color;
        else
            AppSettings::reportFallback(colorKey, stored);
    }
    s.shortcuts = ShortcutBindings::fromPreferences(prefs);
    return s;
}

QVariantMap AppSettings::toPreferenceValues() const {
    QVariantMap values = shortcuts.toPreferenceValues();
    // Inserting a map replaces the values of keys already present, so these options would win over
    // a shortcut stored under the same key.
    values.insert({
        {fullKey("language"), idOf(kLanguages, language)},
        {fullKey("theme"), idOf(kThemes, theme)},
        {fullKey("startupAction"), idOf(kStartupActions, startupAction)},
        {fullKey("defaultReadingMode"), idOf(kReadingModes, readingMode)},
        {fullKey("defaultZoom"), zoomLevel},
        {fullKey("pageTurnAnimation"), idOf(kAnimations, pageTurnAnimation)},
        {fullKey("preloadPages"), preloadPages},
        {fullKey("pageCacheMiB"), pageCacheMiB},
        {fullKey("annotationColor"), annotationColor.name(QColor::HexRgb)},
        {fullKey("pageColours"), idOf(kPageColours, pageColours)},
        {fullKey("customPaper"), customPaper.name(QColor::HexRgb)},
        {fullKey("customInk"), customInk.name(QColor::HexRgb)},
    });
    return values;
}

// A new option must be added to both fromPreferences() and toPreferenceValues(), or it is lost
// between a save and the next load.
std::optional<QString> AppSettings::save() const {
    return writePreferences(toPreferenceValues());
}

SettingsNotifier* AppSettings::notifier() {
    static SettingsNotifier notifier;
    return &notifier;
}

AppSettings AppSettings::load() {
    return fromPreferences(*openPreferences());
}
