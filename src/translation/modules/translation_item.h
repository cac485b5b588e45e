#pragma once

#include "translation/modules/item_schema.h"

#include <QVariantList>

// One successful translation by one service.
struct TranslationItem {
    qint64 id = kAutoIncrement;
    QString text;
    QString result;
    QString from;
    QString to;
    QString service;
    DateTime time;

    static const ItemSchema& schema();
    // Values in the schema's property order.
    QVariantList values() const;
    static TranslationItem fromValues(qint64 id, const QVariantList& values);
};
