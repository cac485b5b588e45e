#include "pdf/annotations/pdf_comments.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace pdfannotations {

QDateTime parsePdfDate(const QString& text) {
    // Year, then month, day, hours, minutes and seconds, each optional after the ones before it;
    // then the zone. Writers differ on the apostrophes, so both are optional.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(?:D:)?(\d{4})(\d{2})?(\d{2})?(\d{2})?(\d{2})?(\d{2})?(?:([Zz])|([+-])(\d{2})'?(\d{2})?'?)?\s*$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return {};
    const auto part = [&m](int i, int fallback) {
        return m.capturedLength(i) ? m.captured(i).toInt() : fallback;
    };
    const QDate date(part(1, 0), part(2, 1), part(3, 1));
    const QTime time(part(4, 0), part(5, 0), part(6, 0));
    if (!date.isValid() || !time.isValid())
        return {};
    if (m.capturedLength(7))
        return QDateTime(date, time, Qt::UTC);
    if (!m.capturedLength(8))
        return QDateTime(date, time);
    const int hours = part(9, 0);
    const int minutes = part(10, 0);
    if (hours > 23 || minutes > 59)
        return {};
    const int sign = m.captured(8) == QLatin1String("-") ? -1 : 1;
    return QDateTime(date, time, Qt::OffsetFromUTC, sign * (hours * 3600 + minutes * 60));
}

namespace {

QString cleaned(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.removeIf(
        [](QChar c) { return c.category() == QChar::Other_Control && c != '\n' && c != '\t'; });
    return text;
}

QString decodedAs(QStringConverter::Encoding encoding, QByteArrayView bytes,
                  bool* valid = nullptr) {
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder(bytes);
    if (valid)
        *valid = !decoder.hasError();
    return text;
}

} // namespace

QString decodeTextString(const QByteArray& bytes, const QString& pdfDocText) {
    const QByteArrayView view(bytes);
    if (view.startsWith("\xFE\xFF"))
        return cleaned(
            decodedAs(QStringConverter::Utf16BE, view.sliced(2).first(view.size() / 2 * 2 - 2)));
    // Written backwards by some programs; no reader would take it for PDFDocEncoding.
    if (view.startsWith("\xFF\xFE"))
        return cleaned(
            decodedAs(QStringConverter::Utf16LE, view.sliced(2).first(view.size() / 2 * 2 - 2)));
    if (view.startsWith("\xEF\xBB\xBF"))
        return cleaned(decodedAs(QStringConverter::Utf8, view.sliced(3)));
    // UTF-8 without a mark, as many writers store it: PDFDocEncoding would turn every Chinese
    // character into three Latin letters.
    const bool wide =
        std::any_of(view.begin(), view.end(), [](char c) { return uchar(c) >= 0x80; });
    bool valid = false;
    if (wide) {
        QString utf8 = decodedAs(QStringConverter::Utf8, view, &valid);
        if (valid)
            return cleaned(std::move(utf8));
    }
    return cleaned(pdfDocText);
}

} // namespace pdfannotations
