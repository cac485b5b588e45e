#include "support/file_helpers.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QString run(const QString& program, const QStringList& arguments, int* exitCode,
            const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
    }
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAll());
}

// The install step of `make install DESTDIR=…`, into a staging folder.
class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DESTDIR"), _stage.path());
        int exitCode = 0;
        const QString output = run(QStringLiteral("cmake"),
                                   {QStringLiteral("--install"), QStringLiteral(LEKTO_BINARY_DIR),
                                    QStringLiteral("--prefix"), QStringLiteral("/usr/local")},
                                   &exitCode, env);
        ASSERT_EQ(exitCode, 0) << output.toStdString();
    }
    QString installed(const QString& path) const { return _stage.path() + path; }

    QTemporaryDir _stage;
};

TEST_F(InstallTest, InstallsTheProgramItsDesktopEntryIconsAndMetadata) {
    QStringList files;
    QDirIterator it(_stage.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(_stage.path().size());
    files.sort();
    const QString icons = QStringLiteral("/usr/local/share/icons/hicolor/");
    QStringList expected = {
        QStringLiteral("/usr/local/bin/lekto"),
        QStringLiteral("/usr/local/share/applications/org.lekto.Lekto.desktop"),
        icons + QStringLiteral("scalable/apps/org.lekto.Lekto.svg"),
        QStringLiteral("/usr/local/share/metainfo/org.lekto.Lekto.metainfo.xml"),
    };
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        expected << icons + QStringLiteral("%1x%1/apps/org.lekto.Lekto.png").arg(size);
    expected.sort();
    EXPECT_EQ(files, expected);

    EXPECT_TRUE(QFileInfo(installed(QStringLiteral("/usr/local/bin/lekto"))).isExecutable());
    for (const int size : {16, 48, 256}) {
        const QImage png(
            installed(icons + QStringLiteral("%1x%1/apps/org.lekto.Lekto.png").arg(size)));
        EXPECT_EQ(png.size(), QSize(size, size)) << size;
        // Drawn, not blank: the middle of the icon is opaque.
        EXPECT_EQ(qAlpha(png.pixel(size / 2, size / 2)), 255) << size;
    }
}

TEST_F(InstallTest, TheDesktopEntryOpensPdfsAndTheMetadataValidates) {
    const QStringList lines =
        QString::fromUtf8(file_helpers::read(installed(QStringLiteral(
                              "/usr/local/share/applications/org.lekto.Lekto.desktop"))))
            .split(QLatin1Char('\n'));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("[Desktop Entry]"));
    for (const char* line :
         {"Type=Application", "Exec=lekto %F", "Icon=org.lekto.Lekto", "MimeType=application/pdf;"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;

    int exitCode = 0;
    const QString output =
        run(QStringLiteral("appstreamcli"),
            {QStringLiteral("validate"), QStringLiteral("--no-net"),
             installed(QStringLiteral("/usr/local/share/metainfo/org.lekto.Lekto.metainfo.xml"))},
            &exitCode);
    EXPECT_EQ(exitCode, 0) << output.toStdString();
}

} // namespace
