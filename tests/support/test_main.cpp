#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    // A home of our own: QSettings, QStandardPaths and the documents folder all land in it.
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("HOME", home.path().toUtf8());
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                            "XDG_DOCUMENTS_DIR", "XDG_RUNTIME_DIR"})
        qunsetenv(var);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setOrganizationName("Lekto");
    QApplication::setApplicationName("Lekto");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
