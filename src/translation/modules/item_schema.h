#pragma once

#include "utils/date_time.h"

#include <QString>
#include <QVariant>

#include <limits>
#include <vector>

// The id a new record carries so that the store assigns the next free key on insertion.
inline constexpr qint64 kAutoIncrement = std::numeric_limits<qint64>::min();

enum class PropertyType { string, dateTime };

struct ItemProperty {
    const char* name;
    PropertyType type;
};

// A collection's table: its name and its properties in stored (alphabetical) order; each
// property is one column of that name beside the INTEGER PRIMARY KEY AUTOINCREMENT `id`.
struct ItemSchema {
    const char* table;
    std::vector<ItemProperty> properties;
};

// Column values. Date-times are stored as signed microseconds since the epoch in UTC and read
// back as local time; a missing value reads as "" or as the epoch.
QVariant storeDateTime(const DateTime& value);
DateTime readDateTime(const QVariant& stored);
QString readString(const QVariant& stored);
