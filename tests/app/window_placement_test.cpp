/*
 * Starts the main window against stored preferences and checks where it appears: after an earlier
 * window was closed, with a stored place that cannot be used, and with one that no longer fits the
 * screen. The preferences are all that passes from one start to the next, so each case puts them
 * in order before it calls start(). Expected positions are worked out from the primary screen's
 * available area, so they hold for different screen sizes.
 */
#include "app/my_app.h"
#include "data/window_placement.h"
#include "ui/common/window_manager.h"

#include "support/preferences_test.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <functional>

namespace {

using WindowPlacementTest = PreferencesTest;

// Leaves out what the desktop reserves, such as a task bar, so it can be smaller than the screen.
QRect available() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Opens a window as the program starts, and waits until it is up.
std::unique_ptr<MyApp> start() {
    // A failed wait is recorded but the window is still returned, since the ASSERT macros cannot
    // be used in a function that returns a value.
    auto window = std::make_unique<MyApp>();
    window->showAsLastClosed();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

TEST_F(WindowPlacementTest, TheWindowComesBackWhereItWasClosed) {
    // The insets are uneven on purpose: the centre of this frame lies about 15 pixels left of and
    // above the screen's, so a window that was merely centred again would not match it.
    const QRect frame = available().adjusted(30, 20, -60, -50);
    const struct {
        const char* name;
        std::function<void(MyApp&)> arrange;
        bool maximized;
    } cases[] = {
        {"moved and resized", [&](MyApp& w) { w.setGeometry(frame); }, false},
        {"maximised",
         [&](MyApp& w) {
             w.setGeometry(frame);
             w.windowManager()->maximize();
         },
         true},
        {"full screen from maximised",
         [&](MyApp& w) {
             w.setGeometry(frame);
             w.windowManager()->maximize();
             // Full screen is not kept: the next start is expected to be maximised, the state
             // beneath it.
             w.windowManager()->toggleFullScreen();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the place stored by the case before, which could otherwise pass for this one's.
        openPreferences()->clear();
        {
            // The block destroys the first window before the second is started.
            auto first = start();
            c.arrange(*first);
            // Lets pending move, resize and state events arrive before the window is closed.
            QApplication::processEvents();
            first->close();
        }
        // What the file holds, read as a new start reads it.
        openPreferences()->sync();
        const std::optional<WindowPlacement> stored = WindowPlacement::load();
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->geometry, frame);
        EXPECT_EQ(stored->maximized, c.maximized);

        auto second = start();
        EXPECT_EQ(second->windowManager()->isMaximized(), c.maximized);
        EXPECT_FALSE(second->windowManager()->isFullScreen());
        // While maximised, geometry() is the maximised area; the frame to go back to is in
        // normalGeometry().
        EXPECT_EQ(c.maximized ? second->normalGeometry() : second->geometry(), frame);
        second->close();
    }
}

TEST_F(WindowPlacementTest, AnUnusablePlaceOpensTheWindowCentred) {
    const QRect screen = available();
    const struct {
        const char* name;
        QVariant geometry; // invalid: the key is missing
        QSize expectedSize;
    } cases[] = {
        {"nothing stored", QVariant(), QSize(1100, 700)},
        {"off every screen", QRect(screen.right() + 5000, 0, 600, 400), QSize(1100, 700)},
        {"not a rectangle", QStringLiteral("wide"), QSize(1100, 700)},
        {"no area", QRect(10, 10, 0, 300), QSize(1100, 700)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openPreferences()->clear();
        if (c.geometry.isValid()) {
            auto prefs = openPreferences();
            prefs->setValue(WindowPlacement::kGeometryKey, c.geometry);
            prefs->sync();
        }
        auto window = start();
        EXPECT_EQ(window->size(), c.expectedSize);
        // Centres are whole pixels, so each axis may be off by one through rounding; the Manhattan
        // length adds both, hence 2.
        const QPoint offCentre = window->geometry().center() - screen.center();
        EXPECT_LE(offCentre.manhattanLength(), 2) << "centred on the screen";
        EXPECT_FALSE(window->windowManager()->isMaximized());
    }
}

TEST_F(WindowPlacementTest, AFrameThatNoLongerFitsIsBroughtOntoTheScreen) {
    const QRect screen = available();
    const struct {
        const char* name;
        QRect stored;
        // QRect::right() is left + width - 1, so a frame 400 wide that ends at the screen's right
        // edge starts at right() - 399, and likewise 299 for the height. A frame that fits keeps
        // its size and is only moved; one too large is cut to the screen.
        QRect shown;
    } cases[] = {
        {"larger than the screen", QRect(screen.topLeft(), screen.size() * 3), screen},
        {"hanging off the bottom right",
         QRect(screen.right() - 200, screen.bottom() - 150, 400, 300),
         QRect(screen.right() - 399, screen.bottom() - 299, 400, 300)},
        {"hanging off the top left", QRect(screen.left() - 250, screen.top() - 120, 400, 300),
         QRect(screen.topLeft(), QSize(400, 300))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Each case overwrites the same key, so nothing has to be cleared. The value is synced
            // before the window starts.
            auto prefs = openPreferences();
            prefs->setValue(WindowPlacement::kGeometryKey, c.stored);
            prefs->sync();
        }
        auto window = start();
        EXPECT_EQ(window->geometry(), c.shown);
    }
}

} // namespace
