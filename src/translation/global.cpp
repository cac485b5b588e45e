#include "translation/global.h"

#include "translation/controllers/translator_controller.h"
#include "translation/modules/history_database.h"
#include "translation/utils/dir_utils.h"
#include "translation/utils/font_utils.h"
#include "utils/logger.h"
#include "utils/preferences.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

std::unique_ptr<QSettings>& prefsHandle() {
    static std::unique_ptr<QSettings> handle;
    return handle;
}

std::unique_ptr<HistoryDatabase>& dbHandle() {
    static std::unique_ptr<HistoryDatabase> handle;
    return handle;
}

// The handles live until the application object goes; after it, Qt's SQL driver and settings
// machinery are no longer there to close them.
void releaseHandles() {
    dbHandle().reset();
    prefsHandle().reset();
}

} // namespace

QSettings* prefs() {
    return prefsHandle().get();
}

HistoryDatabase* db() {
    return dbHandle().get();
}

void init() {
    static const bool releaseRegistered = [] {
        qAddPostRoutine(releaseHandles);
        return true;
    }();
    Q_UNUSED(releaseRegistered);
    prefsHandle() = openPreferences();
    const TranslationSettings settings = readTranslationSettings(*prefs());
    TranslatorController::_instance().loadSettings(
        settings, [](const TranslationSettings& before, const TranslationSettings& after) {
            if (prefs())
                writeTranslationSettings(*prefs(), before, after);
        });
    // Font loading reads a file; it runs once the caller has returned to the event loop.
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [family = settings.fontFamily] { readThemeFont(family); });
    if (dbHandle())
        return;
    dbHandle() = HistoryDatabase::open(getWorkDir());
    if (!dbHandle())
        logger().warning(QStringLiteral("The translation history database could not be opened; "
                                        "translations are not recorded."));
}
