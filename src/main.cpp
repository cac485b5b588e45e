#include "app/instance_lock.h"
#include "app/my_app.h"
#include "app/termination_signals.h"
#include "ui/common/alert_dialog.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    MyApp::configureApplication();

    InstanceLock lock;
    if (!lock.tryLock()) {
        const QString message = QStringLiteral("Lekto 已在运行");
        QTextStream(stderr) << message << Qt::endl;
        AlertDialog(message, QStringLiteral("另一个 Lekto 窗口已经打开，请切换到它。"), nullptr)
            .exec();
        return 1;
    }

    MyApp window;
    // Logout, shutdown and Ctrl+C close the window as its close button does, which saves the
    // shelf; the open tabs save their annotations as they go.
    TerminationSignals terminations;
    QObject::connect(&terminations, &TerminationSignals::received, &window, [&window] {
        window.close();
        QApplication::quit();
    });
    window.showCentred();
    return app.exec();
}
