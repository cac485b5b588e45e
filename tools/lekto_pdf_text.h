#pragma once

#include <QCoreApplication>

// The context of lekto-pdf's own messages; they follow the program's language setting.
class LektoPdf {
    Q_DECLARE_TR_FUNCTIONS(LektoPdf)
};
