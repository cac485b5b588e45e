/*
 * Maps a clipboard record to its table row; values() writes and fromValues() indexes in the
 * property order of schema(), so the three must change together.
 */
#include "translation/modules/clipboard_item.h"

const ItemSchema& ClipboardItem::schema() {
    static const ItemSchema schema{
        "ClipboardItem", {{"text", PropertyType::string}, {"time", PropertyType::dateTime}}};
    return schema;
}

QVariantList ClipboardItem::values() const {
    return {text, storeDateTime(time)};
}

ClipboardItem ClipboardItem::fromValues(qint64 id, const QVariantList& values) {
    ClipboardItem item;
    item.id = id;
    item.text = readString(values[0]);
    item.time = readDateTime(values[1]);
    return item;
}
