#pragma once

#include <QList>
#include <QLocale>
#include <QString>

class QTranslator;

// Qt's own texts (the file picker, the buttons of message boxes) in the language of the interface:
// installs Qt's translations for `locale` from the system's Qt translations folder and answers
// the translator (owned by the application). Answers null, leaving Qt's English, when that folder
// has none for the locale. Call once, after the application object exists.
QTranslator* installQtTranslations(const QLocale& locale);

// The interface language chosen in the settings, for this run. The sources are written in
// Chinese: "English" installs the program's English texts and leaves Qt's own in English; any
// other choice keeps the Chinese texts with Qt's Chinese. Sets the default locale to match and
// answers the installed translators (owned by the application). Call once, before any window.
QList<QTranslator*> installInterfaceLanguage(const QString& language);
