#include "app/instance_channel.h"
#include "app/my_app.h"
#include "ui/common/short_message.h"

#include "support/file_helpers.h"
#include "support/preferences_test.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

namespace {

using HandOverTest = PreferencesTest;

// A file another start hands to the running window that it cannot open is named in the window,
// as when it is picked; a path that is no file at all is left out by the channel, which says so.
TEST_F(HandOverTest, AHandedOverFileThatCannotBeOpenedSaysSoInTheWindow) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notPdf = dir.filePath(QStringLiteral("notes.pdf"));
    ASSERT_TRUE(file_helpers::write(notPdf, "plain text"));
    const struct {
        const char* name;
        QString path;
        QString message;
    } cases[] = {
        {"not a PDF", notPdf, QStringLiteral("不是 PDF 文件: notes.pdf")},
        {"not there", dir.filePath(QStringLiteral("gone.pdf")),
         QStringLiteral("另一次启动交来的 1 项未打开：不是文件，或超过 1000 项")},
    };
    MyApp window;
    InstanceChannel channel;
    QObject::connect(&channel, &InstanceChannel::filesReceived, &window, &MyApp::openFiles);
    QObject::connect(
        &channel, &InstanceChannel::messageForUser, &window,
        [&window](const QString& message) { ShortMessage::showMessage(&window, message); });
    ASSERT_TRUE(channel.listen());
    window.showCentred();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second start blocks until the window has taken the file: off this thread.
        std::atomic<bool> taken = false;
        std::thread second([&] { taken = InstanceChannel::handOver({{c.path}}, 10000); });
        // The event loop runs until both happened: the answer to the second start goes out
        // through it.
        const bool told = QTest::qWaitFor(
            [&] {
                const auto* message = window.findChild<ShortMessage*>();
                return taken && message && message->text() == c.message;
            },
            10000);
        second.join();
        EXPECT_TRUE(taken);
        EXPECT_TRUE(told);
        delete window.findChild<ShortMessage*>();
    }
}

} // namespace
