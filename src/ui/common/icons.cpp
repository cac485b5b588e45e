#include "ui/common/icons.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

static void initFontResource() {
    Q_INIT_RESOURCE(fonts);
}

namespace Icons {

namespace {

QByteArray utf16BigEndian(const QString& text) {
    QByteArray bytes;
    for (const QChar c : text)
        bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    return bytes;
}

// The system may hold this family as well, as WOFF2, which Qt prefers to an application font
// and unpacks at the first icon (milliseconds before the first frame): the bundled copy goes by
// a name of its own, written over the old one in the font's name table (as long, so nothing
// moves).
QByteArray withOwnFamily(QByteArray font) {
    const QByteArray from = utf16BigEndian(QStringLiteral("Material Icons"));
    const QByteArray to = utf16BigEndian(QStringLiteral("Lekto IconFont"));
    const auto number = [&font](qsizetype at, int bytes) {
        quint32 value = 0;
        for (int i = 0; i < bytes && at + i < font.size(); ++i)
            value = value << 8 | quint8(font[at + i]);
        return value;
    };
    const quint32 tables = number(4, 2);
    for (quint32 i = 0; i < tables; ++i) {
        const qsizetype record = 12 + 16 * qsizetype(i);
        if (font.mid(record, 4) != "name")
            continue;
        const qsizetype begin = number(record + 8, 4);
        const qsizetype end = std::min<qsizetype>(begin + number(record + 12, 4), font.size());
        for (qsizetype at = font.indexOf(from, begin); at >= 0 && at + from.size() <= end;
             at = font.indexOf(from, at + from.size()))
            font.replace(at, to.size(), to);
    }
    return font;
}

// Made once, by whichever thread asks first; the others wait for it.
const QString& family() {
    static const QString registered = [] {
        initFontResource();
        QFile file(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
        const int id =
            file.open(QIODevice::ReadOnly)
                ? QFontDatabase::addApplicationFontFromData(withOwnFamily(file.readAll()))
                : -1;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QStringLiteral("Material Icons") : families.first();
    }();
    return registered;
}

} // namespace

void load() {
    (void)family();
}

QFont font(int pixelSize) {
    QFont f(family());
    f.setPixelSize(pixelSize);
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

QIcon icon(char16_t glyph, const QColor& color, int pixelSize) {
    const qreal dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(pixelSize, pixelSize) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font(pixelSize));
    p.setPen(color);
    p.drawText(QRect(0, 0, pixelSize, pixelSize), Qt::AlignCenter, QString(QChar(glyph)));
    return QIcon(pixmap);
}

} // namespace Icons
