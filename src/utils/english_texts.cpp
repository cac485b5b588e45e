/*
 * Loads the embedded translation before installing it, so a failed load deletes the translator and
 * changes no texts.
 */
#include "utils/english_texts.h"

#include <QCoreApplication>
#include <QTranslator>

QTranslator* installEnglishTexts() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral(":/i18n/lekto_en.qm"))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}
