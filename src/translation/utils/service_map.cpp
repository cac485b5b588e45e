/*
 * Holds the registry of translation services: their display names, their logo names and the badges
 * painted for them. A service key leads to a logo name, and the logo name leads to a colour and
 * initials; a miss at either step ends in a null image. A new service needs an entry in both lists
 * and, unless it shares a logo, one in the badge table.
 */
#include "translation/utils/service_map.h"

#include <QCoreApplication>

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace {

// The pointers refer to string literals, so a Badge can be copied freely. A null `logo` means that
// no badge was found.
struct Badge {
    const char* logo;
    const char* initials;
    QRgb colour;
};

// Searches by logo name, not by service key: "volcengineFree" has to be mapped to "volcengine"
// first.
Badge badgeFor(const QString& logo) {
    static const QList<Badge> badges{
        {"bing", "B", 0xff0f7b8a},       {"deepl", "D", 0xff0f2b46},
        {"google", "G", 0xff4285f4},     {"yandex", "Y", 0xffd7262b},
        {"volcengine", "V", 0xff3370ff}, {"cambridge_dict", "C", 0xff1d3f6e},
        {"baidu", "百", 0xff2932e1},     {"caiyun", "彩", 0xff11a37f},
        {"niutrans", "牛", 0xffe4572e},  {"youdao", "有", 0xffe93d34},
        {"minimax", "M", 0xff7b3fe4},    {"zhipuai", "智", 0xff2d5bff},
    };
    for (const Badge& badge : badges)
        if (logo == QLatin1String(badge.logo))
            return badge;
    return {nullptr, nullptr, 0};
}

} // namespace

// The names are translated during the call, so a list kept across a change of interface language
// goes stale.
ServiceEntries translationServiceMap() {
    return {
        {"bing", QCoreApplication::translate("ServiceMap", "Bing 翻译")},
        {"deeplFree", QCoreApplication::translate("ServiceMap", "DeepL 翻译")},
        {"google", QCoreApplication::translate("ServiceMap", "Google 翻译")},
        {"yandex", QCoreApplication::translate("ServiceMap", "Yandex 翻译")},
        {"volcengineFree", QCoreApplication::translate("ServiceMap", "火山翻译 Free")},
        {"cambridgeDict", QCoreApplication::translate("ServiceMap", "剑桥词典")},
        {"baidu", QCoreApplication::translate("ServiceMap", "百度翻译")},
        {"caiyun", QCoreApplication::translate("ServiceMap", "彩云小译")},
        {"volcengine", QCoreApplication::translate("ServiceMap", "火山翻译")},
        {"niutrans", QCoreApplication::translate("ServiceMap", "小牛翻译")},
        {"youdao", QCoreApplication::translate("ServiceMap", "有道翻译")},
        {"minimax", "MiniMax"},
        {"zhipuai", QCoreApplication::translate("ServiceMap", "智谱 AI")},
    };
}

// Must cover the same keys as translationServiceMap(); a key left out here gets no logo.
ServiceEntries translationServiceLogoMap() {
    return {
        {"bing", "bing"},
        {"deeplFree", "deepl"},
        {"google", "google"},
        {"yandex", "yandex"},
        {"volcengineFree", "volcengine"},
        {"cambridgeDict", "cambridge_dict"},
        {"baidu", "baidu"},
        {"caiyun", "caiyun"},
        {"volcengine", "volcengine"},
        {"niutrans", "niutrans"},
        {"youdao", "youdao"},
        {"minimax", "minimax"},
        {"zhipuai", "zhipuai"},
    };
}

QImage translationServiceLogo(const QString& key, int size) {
    QString logo;
    for (const auto& [service, name] : translationServiceLogoMap())
        if (service == key)
            logo = name;
    const Badge badge = badgeFor(logo);
    // An unknown key leaves `logo` empty, which matches no badge. The size is tested as well
    // because a painter cannot work on an image without pixels.
    if (!badge.logo || size <= 0)
        return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels; clearing them keeps the corners outside the tile
    // transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(0, 0, size, size), size * 0.22, size * 0.22);
    painter.fillPath(tile, QColor::fromRgba(badge.colour));
    QFont font = painter.font();
    font.setBold(true);
    // At size 40 the letters are 22 pixels high and the corner radius above is 8.8. At size 1 the
    // product truncates to 0, which is not a valid pixel size, hence the minimum of 1.
    font.setPixelSize(qMax(1, int(size * 0.55)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QString::fromUtf8(badge.initials));
    return image;
}
