/*
 * Maps an OCR record to its row by the property order of schema(), not the member order of the
 * struct: language is values[1] and result values[2], although the struct declares result first,
 * and as both are strings the compiler would not notice a swap.
 */
#include "translation/modules/ocr_item.h"

const ItemSchema& OcrItem::schema() {
    static const ItemSchema schema{"OcrItem",
                                   {{"image", PropertyType::string},
                                    {"language", PropertyType::string},
                                    {"result", PropertyType::string},
                                    {"service", PropertyType::string},
                                    {"time", PropertyType::dateTime}}};
    return schema;
}

QVariantList OcrItem::values() const {
    return {image, language, result, service, storeDateTime(time)};
}

OcrItem OcrItem::fromValues(qint64 id, const QVariantList& values) {
    OcrItem item;
    item.id = id;
    item.image = readString(values[0]);
    item.language = readString(values[1]);
    item.result = readString(values[2]);
    item.service = readString(values[3]);
    item.time = readDateTime(values[4]);
    return item;
}
