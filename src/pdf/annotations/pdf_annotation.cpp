#include "pdf/annotations/pdf_annotation.h"

#include <QCryptographicHash>

#include <cmath>

namespace {

// Rounded to a hundredth of a point, so that the float round trip through a file keeps the name.
void addNumber(QCryptographicHash& hash, double value) {
    hash.addData(QByteArray::number(qint64(std::llround(value * 100))));
    hash.addData(" ");
}

void addPoint(QCryptographicHash& hash, QPointF p) {
    addNumber(hash, p.x());
    addNumber(hash, p.y());
}

} // namespace

QString PdfAnnotation::name() const {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    addNumber(hash, int(kind));
    addNumber(hash, pageNumber);
    for (const PdfQuad& q : quads)
        for (QPointF p : {q.upperLeft, q.upperRight, q.lowerLeft, q.lowerRight})
            addPoint(hash, p);
    hash.addData("|");
    for (const QList<QPointF>& line : inkList) {
        for (QPointF p : line)
            addPoint(hash, p);
        hash.addData(";");
    }
    hash.addData("|");
    for (QPointF p : vertices)
        addPoint(hash, p);
    hash.addData(color.name(QColor::HexRgb).toLatin1());
    addNumber(hash, opacity);
    hash.addData(interiorColor ? interiorColor->name(QColor::HexRgb).toLatin1() : "none");
    addNumber(hash, borderWidth);
    addNumber(hash, fontSize);
    // Solid adds nothing, so the names of solid lines stay what they were.
    if (lineStyle != PdfLineStyle::solid)
        addNumber(hash, 100 + int(lineStyle));
    hash.addData(text.toUtf8());
    return QStringLiteral("lekto-") + QString::fromLatin1(hash.result().toHex().left(32));
}
