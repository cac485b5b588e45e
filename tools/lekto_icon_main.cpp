// Renders the program's SVG icon to PNG files for the hicolor icon theme at build time:
// lekto-icon ICON.svg OUTDIR SIZE... writes OUTDIR/SIZExSIZE/apps/<icon name>.png.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

// Returns 2 for a wrong command line and 1 when the icon cannot be read or a PNG not written.
// Sizes are checked as they come, so images before a bad size are already on disk.
int main(int argc, char** argv) {
    // Must come before the QGuiApplication, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 4) {
        QTextStream(stderr) << "usage: lekto-icon ICON.svg OUTDIR SIZE...\n";
        return 2;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid()) {
        QTextStream(stderr) << "cannot read " << args[1] << "\n";
        return 1;
    }
    const QString name = QFileInfo(args[1]).completeBaseName() + QStringLiteral(".png");
    for (const QString& sizeText : args.mid(3)) {
        // toInt() gives 0 for text that is no number, so one test catches that, zero and
        // negatives.
        const int size = sizeText.toInt();
        if (size <= 0) {
            QTextStream(stderr) << "not a size: " << sizeText << "\n";
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, which would show wherever the icon draws
        // nothing.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(size);
        if (!QDir().mkpath(dir) || !image.save(dir + QLatin1Char('/') + name)) {
            QTextStream(stderr) << "cannot write " << dir << "/" << name << "\n";
            return 1;
        }
    }
    return 0;
}
