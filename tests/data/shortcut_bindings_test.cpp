/*
 * Checks how key bindings change in memory, are written to the preferences file and are read back
 * when the settings load. The first test follows one set of bindings from bind through
 * AppSettings::save to a second QSettings on the same file. The other two write raw strings first
 * and judge what AppSettings::load makes of them. _log collects messages along the way, and the
 * tests take an empty one as the sign that no stored key was refused.
 */
#include "data/app_settings.h"
#include "data/shortcut_bindings.h"
#include "utils/logger.h"
#include "utils/preferences.h"

#include "support/preferences_test.h"

#include <gtest/gtest.h>

#include <QSettings>

namespace {

using ShortcutBindingsTest = PreferencesTest;

TEST_F(ShortcutBindingsTest, BindingsAreSavedAndReadBackAndAKeyStartsOneAction) {
    ShortcutBindings bindings;
    EXPECT_EQ(bindings.keys("fullScreen"), QKeySequence(Qt::Key_F11));
    EXPECT_EQ(bindings.actionFor(QKeySequence(Qt::CTRL | Qt::Key_H)), "highlight");

    // This step must come first: it gives F12 a holder for the refusal below to run into. The
    // empty sequence in the next step is accepted too and leaves openFile without a key.
    EXPECT_EQ(bindings.bind("fullScreen", QKeySequence(Qt::Key_F12)), std::nullopt);
    EXPECT_EQ(bindings.bind("openFile", QKeySequence()), std::nullopt);
    // Taken: refused with the holder's name, nothing changes.
    EXPECT_EQ(bindings.bind("highlight", QKeySequence(Qt::Key_F12)), QString("全屏模式"));
    EXPECT_EQ(bindings.keys("highlight"), QKeySequence(Qt::CTRL | Qt::Key_H));
    // An action may take its own key again; the freed F11 is anyone's.
    EXPECT_EQ(bindings.bind("fullScreen", QKeySequence(Qt::Key_F12)), std::nullopt);
    EXPECT_EQ(bindings.bind("highlight", QKeySequence(Qt::Key_F11)), std::nullopt);

    AppSettings settings;
    settings.shortcuts = bindings;
    ASSERT_EQ(settings.save(), std::nullopt);
    QSettings file(openPreferences()->fileName(), QSettings::IniFormat);
    EXPECT_EQ(file.value("shortcuts/fullScreen").toString(), "F12");
    // An action without a key is stored as a word, because empty text makes the reader fall back
    // to the default, as the next test shows.
    EXPECT_EQ(file.value("shortcuts/openFile").toString(), "none");
    EXPECT_EQ(ShortcutBindings::fromPreferences(file), bindings);
    EXPECT_TRUE(_log.isEmpty());
}

TEST_F(ShortcutBindingsTest, AnEmptyBrokenOrTakenKeyFallsBackToItsDefault) {
    struct Case {
        const char* action;
        QString stored;
    };
    const Case cases[] = {
        {"fullScreen", ""},
        {"fullScreen", "Ctrl+Nonsense"},
        {"fullScreen", "F1, F2"},
        // Held by goToPage's default, and by an earlier stored choice.
        {"highlight", "Ctrl+G"},
        {"highlight", "Ctrl+9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " = " + c.stored.toStdString());
        openPreferences()->clear();
        _log.clear();
        openPreferences()->setValue("shortcuts/fitWidth", "Ctrl+9"); // a good one survives
        openPreferences()->setValue(QStringLiteral("shortcuts/") + c.action, c.stored);
        openPreferences()->sync();
        const ShortcutBindings read = AppSettings::load().shortcuts;
        // With "Ctrl+9", for instance, fitWidth keeps the key and highlight goes back to Ctrl+H.
        EXPECT_EQ(read.keys(c.action), ShortcutBindings::action(c.action)->defaultKeys);
        EXPECT_EQ(read.keys("fitWidth"), QKeySequence(Qt::CTRL | Qt::Key_9));
        EXPECT_EQ(read.keys("goToPage"), QKeySequence(Qt::CTRL | Qt::Key_G));
        // One entry for each bad value; the valid fitWidth entry adds none.
        EXPECT_EQ(_log.size(), 1);
    }
}

TEST_F(ShortcutBindingsTest, KeysSwappedBetweenTwoActionsAreBothKept) {
    // Each stored key is the other action's default, so a reader that compared them one at a time
    // with defaults still in place would refuse the first.
    openPreferences()->setValue("shortcuts/fullScreen", "Ctrl+H");
    openPreferences()->setValue("shortcuts/highlight", "F11");
    const ShortcutBindings read = AppSettings::load().shortcuts;
    EXPECT_EQ(read.actionFor(QKeySequence(Qt::CTRL | Qt::Key_H)), "fullScreen");
    EXPECT_EQ(read.actionFor(QKeySequence(Qt::Key_F11)), "highlight");
    EXPECT_TRUE(_log.isEmpty());
}

} // namespace
