/*
 * Maps a translation record to its row, with schema(), values() and fromValues() sharing one
 * property order that differs from the struct's member order.
 */
#include "translation/modules/translation_item.h"

const ItemSchema& TranslationItem::schema() {
    static const ItemSchema schema{"TranslationItem",
                                   {{"from", PropertyType::string},
                                    {"result", PropertyType::string},
                                    {"service", PropertyType::string},
                                    {"text", PropertyType::string},
                                    {"time", PropertyType::dateTime},
                                    {"to", PropertyType::string}}};
    return schema;
}

QVariantList TranslationItem::values() const {
    return {from, result, service, text, storeDateTime(time), to};
}

// The indices are positions in the schema, so a property inserted there shifts the later ones: one
// placed before `time` would move `time` from 4 to 5 and `to` from 5 to 6.
TranslationItem TranslationItem::fromValues(qint64 id, const QVariantList& values) {
    TranslationItem item;
    item.id = id;
    item.from = readString(values[0]);
    item.result = readString(values[1]);
    item.service = readString(values[2]);
    item.text = readString(values[3]);
    item.time = readDateTime(values[4]);
    item.to = readString(values[5]);
    return item;
}
