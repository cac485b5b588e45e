// Renders the main screens offscreen into PNG files, so anyone can look at them.
#include "app/my_app.h"
#include "ui/pdftools/pdf_extract_screen.h"
#include "ui/pdftools/pdf_merge_screen.h"
#include "ui/pdftools/pdf_tools_screen.h"
#include "ui/settings/settings_screen.h"
#include "ui/tabs/new_tabbed_view_controller.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTextStream>
#include <QTimer>

namespace {

void settle() {
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents();
    }
}

bool save(QWidget& window, const QDir& dir, const QString& name) {
    settle();
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    const bool ok = window.grab().save(path);
    QTextStream(stdout) << (ok ? "wrote " : "FAILED ") << path << Qt::endl;
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    MyApp::configureApplication();
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    QDir().mkpath(dir.path());

    MyApp window;
    window.showCentred();
    bool ok = save(window, dir, QStringLiteral("home"));

    auto* tabs = NewTabbedViewController::_instance();
    tabs->addTab([] { return new QLabel(QStringLiteral("第二个标签")); },
                 QStringLiteral("示例文档"));
    ok = save(window, dir, QStringLiteral("second-tab")) && ok;

    tabs->addTab([] { return new PDFToolsScreen; }, QStringLiteral("PDF 工具"));
    ok = save(window, dir, QStringLiteral("PDFToolsScreen")) && ok;
    tabs->addTab([] { return new PDFMergeScreen; }, PDFMergeScreen::tabLabel);
    ok = save(window, dir, QStringLiteral("PDFMergeScreen")) && ok;
    tabs->addTab([] { return new PDFExtractScreen; }, PDFExtractScreen::tabLabel);
    ok = save(window, dir, QStringLiteral("PDFExtractScreen")) && ok;
    tabs->addTab([] { return new SettingsScreen; }, QStringLiteral("设置"));
    ok = save(window, dir, QStringLiteral("SettingsScreen")) && ok;
    return ok ? 0 : 1;
}
