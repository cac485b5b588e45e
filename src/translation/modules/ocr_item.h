#pragma once

#include "translation/modules/item_schema.h"

#include <QVariantList>

// One OCR result. The collection exists in the database; nothing writes or reads it yet.
struct OcrItem {
    qint64 id = kAutoIncrement;
    QString image;
    QString result;
    QString language;
    QString service;
    DateTime time;

    static const ItemSchema& schema();
    QVariantList values() const;
    static OcrItem fromValues(qint64 id, const QVariantList& values);
};
