/*
 * Runs the module's bootstrap and reports its end through the event loop.
 */
#include "translation/views/translator.h"

#include "translation/global.h"

#include <QTimer>

void Translator::initialize() {
    init();
    // The zero timer holds the signal back until control returns to the event loop, so a slot
    // connected just after initialize() still receives it.
    QTimer::singleShot(0, this, [this] { Q_EMIT initialized(); });
}
