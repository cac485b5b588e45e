#pragma once

#include <QString>

// A count as the interface writes it: from five digits on, groups of three set apart by a space
// ("39 011", "1321"), the same in every language.
QString spacedNumber(qint64 value);
