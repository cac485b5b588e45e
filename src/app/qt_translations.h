#pragma once

#include <QLocale>

class QTranslator;

// Qt's own texts (the file picker, the buttons of message boxes) in the language of the interface:
// installs Qt's translations for `locale` from the system's Qt translations folder and answers
// the translator (owned by the application). Answers null, leaving Qt's English, when that folder
// has none for the locale. Call once, after the application object exists.
QTranslator* installQtTranslations(const QLocale& locale);
