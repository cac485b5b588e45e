#pragma once

#include "translation/modules/item_schema.h"

#include <QVariantList>

// One distinct text that passed through the clipboard.
struct ClipboardItem {
    qint64 id = kAutoIncrement;
    QString text;
    DateTime time;

    static const ItemSchema& schema();
    QVariantList values() const;
    static ClipboardItem fromValues(qint64 id, const QVariantList& values);
};
