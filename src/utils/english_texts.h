#pragma once

class QTranslator;

// Installs the program's English texts (every translations/lekto_en_*.ts, built in as
// :/i18n/lekto_en.qm) over the Chinese the sources are written in, and answers the translator
// (owned by the application), or null when they cannot be loaded. Call once, after the
// application object exists.
QTranslator* installEnglishTexts();
