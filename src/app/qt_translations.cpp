/*
 * Sets the default locale for the chosen interface language and installs the one catalogue that
 * goes with it. A catalogue that cannot be loaded gives an empty list, and the locale stays set
 * all the same.
 */
#include "app/qt_translations.h"

#include "utils/english_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QTranslator* installQtTranslations(const QLocale& locale) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(QCoreApplication::instance());
    // "qtbase" holds every text of the widgets and dialogs the program uses.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

QList<QTranslator*> installInterfaceLanguage(const QString& language) {
    if (language != QStringLiteral("English")) {
        // Must come before the call below: QLocale() there copies the default locale, so this line
        // decides which qtbase catalogue is looked for.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        QTranslator* qt = installQtTranslations(QLocale());
        return qt ? QList<QTranslator*>{qt} : QList<QTranslator*>{};
    }
    // Qt's own texts are English already.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTranslator* english = installEnglishTexts();
    return english ? QList<QTranslator*>{english} : QList<QTranslator*>{};
}
