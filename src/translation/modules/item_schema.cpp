/*
 * Converts record fields to and from column values; an invalid date-time is stored as a null
 * integer, which reads back as the epoch, not as invalid.
 */
#include "translation/modules/item_schema.h"

QVariant storeDateTime(const DateTime& value) {
    if (!value.isValid())
        return QVariant(QMetaType::fromType<qint64>());
    return QVariant::fromValue<qint64>(value.microsecondsSinceEpoch());
}

DateTime readDateTime(const QVariant& stored) {
    return DateTime::fromMicrosecondsSinceEpoch(stored.isNull() ? 0 : stored.toLongLong(), false);
}

QString readString(const QVariant& stored) {
    return stored.isNull() ? QString() : stored.toString();
}
