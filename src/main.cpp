#include "app/command_line.h"
#include "app/instance_channel.h"
#include "app/instance_lock.h"
#include "app/my_app.h"
#include "app/termination_signals.h"
#include "data/app_settings.h"
#include "ui/common/alert_dialog.h"
#include "ui/common/short_message.h"
#include "ui/viewer/vm/document_opening.h"
#include "utils/process_memory.h"
#include "utils/startup_trace.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

namespace {
// How long a second start waits for the running program to take its files.
constexpr int kHandOverTimeoutMs = 10000;
} // namespace

int main(int argc, char** argv) {
    StartupTrace::mark("main");
    ProcessMemory::configure();
    const CommandLine command = CommandLine::parse(argc, argv, QDir::currentPath());
    switch (command.action) {
    case CommandLine::Action::showHelp:
    case CommandLine::Action::showVersion:
        QTextStream(stdout) << command.text;
        return 0;
    case CommandLine::Action::fail:
        QTextStream(stderr) << command.text;
        return 2;
    case CommandLine::Action::run:
        break;
    }
    // The files are read while Qt and the window get ready; their tabs take them open.
    QStringList paths;
    for (const BookToOpen& book : command.books)
        paths << book.path;
    const EarlyOpening early(paths);

    QApplication app(argc, argv);
    StartupTrace::mark("QApplication");
    MyApp::configureApplication();

    // One program per shelf: a second start hands its files to the running one, which would
    // otherwise write over the other's shelf and archives.
    InstanceLock lock;
    const InstanceLock::Outcome locked = lock.take();
    StartupTrace::mark("instance lock");
    if (locked == InstanceLock::Outcome::heldElsewhere ||
        (locked == InstanceLock::Outcome::unavailable && InstanceChannel::isServed())) {
        if (InstanceChannel::handOver(command.books, kHandOverTimeoutMs)) {
            QTextStream(stdout) << QCoreApplication::translate("main",
                                                               "Lekto 已在运行，已交给运行中的窗口")
                                << Qt::endl;
            return 0;
        }
        const QString message = QCoreApplication::translate("main", "Lekto 已在运行");
        QTextStream(stderr) << message << Qt::endl;
        AlertDialog(message,
                    QCoreApplication::translate("main", "另一个 Lekto 窗口已经打开，请切换到它。"),
                    nullptr)
            .exec();
        return 1;
    }

    // Listening needs no window, and the window's first text waits for the fonts' list on a
    // worker meanwhile; what arrives is read by the event loop, once the window takes it.
    InstanceChannel channel;
    channel.listen();
    StartupTrace::mark("instance channel");
    MyApp window;
    StartupTrace::mark("window built");
    QObject::connect(&channel, &InstanceChannel::filesReceived, &window, &MyApp::openFiles);
    QObject::connect(
        &channel, &InstanceChannel::messageForUser, &window,
        [&window](const QString& message) { ShortMessage::showMessage(&window, message); });
    // Logout, shutdown and Ctrl+C close the window as its close button does, which saves the
    // shelf; the open tabs save their annotations as they go.
    TerminationSignals terminations;
    QObject::connect(&terminations, &TerminationSignals::received, &window, [&window] {
        window.close();
        QApplication::quit();
    });
    // Files named here are opened before the window shows, so that its first frame is their
    // reader and not the shelf.
    if (!command.books.isEmpty()) {
        window.openFiles(command.books);
        StartupTrace::mark("files asked for");
    }
    window.showAsLastClosed();
    StartupTrace::mark("window shown");
    if (command.books.isEmpty())
        window.runStartupAction(AppSettings::load().startupAction);
    return app.exec();
}
