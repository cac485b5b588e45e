/*
 * Converts the recognised pages of a book to a JSON record and back. encode() nests characters in
 * words and words in pages; decode() walks the same tree and gives up on the whole record at the
 * first page, word or character that breaks a rule. BookRecordFile handles the envelope and the
 * file, so load() and save() merely join it to these two. A change to the layout has to be made in
 * both directions.
 */
#include "data/ocr_text_store.h"

#include "data/book_record_file.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace {

const BookRecordFile kFile{QStringLiteral("ocr"), QStringLiteral("lekto-ocr-text"), 1,
                           OcrTextStore::kMaxBytes};

// A hundredth of a point is finer than any scan's pixel.
double rounded(double v) {
    // For example 12.3456 becomes 1234.56, rounds to 1235 and is stored as 12.35.
    return std::round(v * 100) / 100;
}

QJsonArray boxToJson(const QRectF& r) {
    // Position and size, not two corners: boxFromJson() relies on this order when it refuses
    // negative sides.
    return {rounded(r.x()), rounded(r.y()), rounded(r.width()), rounded(r.height())};
}

// A box of four finite numbers with sides not below zero, else nothing.
std::optional<QRectF> boxFromJson(const QJsonArray& a, int from = 0) {
    // `from` is the number of entries before the box: 0 for a word's box, 1 for a character, whose
    // text comes first. The length must fit exactly, so every index below is in range.
    if (a.size() != from + 4)
        return std::nullopt;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        if (!a[from + i].isDouble() || !std::isfinite(a[from + i].toDouble()))
            return std::nullopt;
        v[i] = a[from + i].toDouble();
    }
    if (v[2] < 0 || v[3] < 0)
        return std::nullopt;
    return QRectF(v[0], v[1], v[2], v[3]);
}

QJsonObject wordToJson(const OcrWord& w) {
    QJsonArray chars;
    for (const OcrChar& c : w.chars) {
        QJsonArray entry = boxToJson(c.box);
        // A character is stored as one flat array of five: text, x, y, width, height.
        entry.prepend(c.text);
        chars.append(entry);
    }
    return {{QStringLiteral("text"), w.text},
            {QStringLiteral("box"), boxToJson(w.box)},
            {QStringLiteral("line"), w.line},
            {QStringLiteral("confidence"), rounded(w.confidence)},
            {QStringLiteral("origin"), QJsonArray{rounded(w.origin.x()), rounded(w.origin.y())}},
            {QStringLiteral("lineHeight"), rounded(w.lineHeight)},
            {QStringLiteral("chars"), chars}};
}

std::optional<OcrWord> wordFromJson(const QJsonValue& value) {
    // A value that is not an object reads as an empty one here, so the fields can be fetched
    // before the check below turns it down.
    const QJsonObject o = value.toObject();
    const std::optional<QRectF> box = boxFromJson(o.value(QStringLiteral("box")).toArray());
    const QJsonArray origin = o.value(QStringLiteral("origin")).toArray();
    if (!value.isObject() || !o.value(QStringLiteral("text")).isString() || !box ||
        !o.value(QStringLiteral("line")).isDouble() || origin.size() != 2)
        return std::nullopt;
    OcrWord w;
    w.text = o.value(QStringLiteral("text")).toString();
    w.box = *box;
    w.line = o.value(QStringLiteral("line")).toInt();
    // Confidence and line height are not checked: when missing they read as 0.
    w.confidence = o.value(QStringLiteral("confidence")).toDouble();
    w.origin = QPointF(origin[0].toDouble(), origin[1].toDouble());
    w.lineHeight = o.value(QStringLiteral("lineHeight")).toDouble();
    QString spelled;
    for (const QJsonValue& c : o.value(QStringLiteral("chars")).toArray()) {
        const QJsonArray entry = c.toArray();
        const std::optional<QRectF> charBox = boxFromJson(entry, 1);
        // charBox is tested first, since a box proves that the entry has five elements and
        // entry[0] exists.
        if (!charBox || !entry[0].isString() || entry[0].toString().isEmpty())
            return std::nullopt;
        w.chars.append({entry[0].toString(), *charBox});
        spelled += w.chars.last().text;
    }
    // The characters spell the word: the page text is made of them.
    if (spelled != w.text)
        return std::nullopt;
    return w;
}

} // namespace

QString OcrTextStore::path(const QString& md5) {
    return kFile.path(md5);
}

QByteArray OcrTextStore::encode(const QString& md5, const OcrTextRecord& record) {
    QJsonArray pages;
    // The map runs by page number, so pages are written in ascending order whatever order they
    // were recognised in.
    for (const OcrPage& page : record.pages) {
        QJsonArray words;
        for (const OcrWord& w : page.words)
            words.append(wordToJson(w));
        pages.append(QJsonObject{{QStringLiteral("page"), page.pageNumber},
                                 {QStringLiteral("rotation"), page.rotation},
                                 {QStringLiteral("words"), words}});
    }
    return kFile.encode(md5, {{QStringLiteral("languages"), record.languages},
                              {QStringLiteral("offerDismissed"), record.offerDismissed},
                              {QStringLiteral("requested"), record.requested},
                              {QStringLiteral("pages"), pages}});
}

std::optional<OcrTextRecord> OcrTextStore::decode(const QByteArray& bytes, const QString& md5,
                                                  int pageCount) {
    const std::optional<QJsonObject> stored = kFile.decode(bytes, md5);
    if (!stored)
        return std::nullopt;
    const QJsonObject& root = *stored;
    OcrTextRecord record;
    record.languages = root.value(QStringLiteral("languages")).toString();
    record.offerDismissed = root.value(QStringLiteral("offerDismissed")).toBool();
    record.requested = root.value(QStringLiteral("requested")).toBool();
    // A record without "pages" decodes to one with no pages, which is a valid state.
    for (const QJsonValue& value : root.value(QStringLiteral("pages")).toArray()) {
        const QJsonObject o = value.toObject();
        OcrPage page;
        page.pageNumber = o.value(QStringLiteral("page")).toInt();
        page.rotation = o.value(QStringLiteral("rotation")).toInt();
        // A missing page number reads as 0 and is refused here. Rotations that pass are 0, 90, 180
        // and 270, and a page listed twice spoils the record rather than replacing the first.
        if (page.pageNumber < 1 || page.pageNumber > pageCount || page.rotation % 90 != 0 ||
            page.rotation < 0 || page.rotation >= 360 || record.pages.contains(page.pageNumber))
            return std::nullopt;
        for (const QJsonValue& w : o.value(QStringLiteral("words")).toArray()) {
            std::optional<OcrWord> word = wordFromJson(w);
            if (!word)
                return std::nullopt;
            page.words.append(std::move(*word));
        }
        record.pages.insert(page.pageNumber, std::move(page));
    }
    return record;
}

std::optional<OcrTextRecord> OcrTextStore::load(const QString& md5, int pageCount) {
    const std::optional<QByteArray> bytes = kFile.read(md5);
    // A missing file and a rejected one look the same to the caller.
    return bytes ? decode(*bytes, md5, pageCount) : std::nullopt;
}

std::optional<QString> OcrTextStore::save(const QString& md5, const OcrTextRecord& record) {
    return kFile.write(md5, encode(md5, record));
}
