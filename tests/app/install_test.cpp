/*
 * Checks what the build delivers, by installing or packaging it for real and then running the
 * results. One group of tests works on a staging folder that the fixture fills with `cmake
 * --install` before each test; the last test builds a Debian package with `cpack`, reads it back
 * and unpacks it. Both go through one helper that runs an external program and hands back its
 * output and exit code, and both end up asking the delivered programs for an answer. The build
 * tree must already be built, since nothing here compiles it.
 */
#include "support/file_helpers.h"
#include "support/scanned_pdf.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Returns everything the program printed and puts its exit code in `exitCode`; a program that
// crashed, or was killed here for taking too long, gives -1, so a check against 0 fails for it
// too.
QString run(const QString& program, const QStringList& arguments, int* exitCode,
            const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(env);
    // Error output is merged in because callers print the returned text when a check fails, and
    // that is where tools usually explain themselves.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // The limit is two minutes. After the kill, the second wait lets the process really end, so
    // that its exit status is known below.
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
    // Runs before each test, so no test sees files another one left behind. A failed assertion
    // here skips the test body.
    void SetUp() override {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // DESTDIR is put in front of the absolute prefix: `/usr/local/bin/lekto` lands in
        // `<stage>/usr/local/bin/lekto`. It is set only for the child process, not for the tests
        // themselves.
        env.insert(QStringLiteral("DESTDIR"), _stage.path());
        int exitCode = 0;
        const QString output = run(QStringLiteral("cmake"),
                                   {QStringLiteral("--install"), QStringLiteral(LEKTO_BINARY_DIR),
                                    QStringLiteral("--prefix"), QStringLiteral("/usr/local")},
                                   &exitCode, env);
        ASSERT_EQ(exitCode, 0) << output.toStdString();
    }
    // `path` is the absolute path as on a real system and must start with a slash, as the two are
    // simply joined.
    QString installed(const QString& path) const { return _stage.path() + path; }

    QTemporaryDir _stage;
};

TEST_F(InstallTest, InstallsTheProgramItsDesktopEntryIconsAndMetadata) {
    // Paths are cut back to what they would be on a real system by dropping the staging folder's
    // own path from the front.
    QStringList files;
    QDirIterator it(_stage.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(_stage.path().size());
    // The directory walk has no fixed order, so both lists are sorted before they are compared.
    files.sort();
    const QString icons = QStringLiteral("/usr/local/share/icons/hicolor/");
    QStringList expected = {
        QStringLiteral("/usr/local/bin/lekto"),
        QStringLiteral("/usr/local/bin/lekto-pdf"),
        QStringLiteral("/usr/local/bin/lekto-archive"),
        QStringLiteral("/usr/local/lib/lekto/lekto_ocr_tesseract.so"),
        QStringLiteral("/usr/local/lib/lekto/lekto_xlsx.so"),
        QStringLiteral("/usr/local/share/doc/lekto/copyright"),
        QStringLiteral("/usr/local/share/doc/lekto/changelog.gz"),
        QStringLiteral("/usr/local/share/applications/org.lekto.Lekto.desktop"),
        icons + QStringLiteral("scalable/apps/org.lekto.Lekto.svg"),
        QStringLiteral("/usr/local/share/metainfo/org.lekto.Lekto.metainfo.xml"),
    };
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        expected << icons + QStringLiteral("%1x%1/apps/org.lekto.Lekto.png").arg(size);
    expected.sort();
    // The lists must be equal, so an extra installed file fails as much as a missing one: whatever
    // the install step gains has to be added above.
    EXPECT_EQ(files, expected);

    for (const int size : {16, 48, 256}) {
        const QImage png(
            installed(icons + QStringLiteral("%1x%1/apps/org.lekto.Lekto.png").arg(size)));
        // An image that could not be loaded has size 0x0, so this also catches a missing or broken
        // file.
        EXPECT_EQ(png.size(), QSize(size, size)) << size;
        // Drawn, not blank: the middle of the icon is opaque.
        EXPECT_EQ(qAlpha(png.pixel(size / 2, size / 2)), 255) << size;
    }
}

// Each installed program runs from where it was installed and answers for itself.
void expectProgramsAnswer(const QString& bin) {
    // Each answer is only a part of the expected output, so a new version number does not break
    // the check.
    const struct {
        const char* program;
        const char* argument;
        const char* answer;
    } cases[] = {
        {"lekto", "--version", "Lekto "},
        {"lekto-pdf", "--help", "merge OUT IN1 IN2"},
        {"lekto-archive", "--help", "lekto-archive check FILE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        int exitCode = 0;
        const QString output = run(bin + QLatin1Char('/') + QString::fromUtf8(c.program),
                                   {QString::fromUtf8(c.argument)}, &exitCode);
        EXPECT_EQ(exitCode, 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QString::fromUtf8(c.answer))) << output.toStdString();
    }
}

TEST_F(InstallTest, TheInstalledProgramsRun) {
    expectProgramsAnswer(installed(QStringLiteral("/usr/local/bin")));
}

// The installed tool finds its recognition module in lib/lekto beside its bin/.
TEST_F(InstallTest, TheInstalledToolRecognisesTextThroughItsModule) {
    // The scan and its result are kept inside the staging folder, so they are removed along with
    // it.
    const QString scan = installed(QStringLiteral("/scan.pdf"));
    scanned_pdf::write(test_paths::corpus(QStringLiteral("real/pgfmanual.pdf")), {100}, scan, 150);
    const QString out = installed(QStringLiteral("/scan_OCR.pdf"));
    int exitCode = 0;
    const QString output =
        run(installed(QStringLiteral("/usr/local/bin/lekto-pdf")),
            {QStringLiteral("ocr"), scan, out, QStringLiteral("--lang"), QStringLiteral("eng")},
            &exitCode);
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    EXPECT_TRUE(QFileInfo::exists(out));
}

TEST_F(InstallTest, TheDesktopEntryOpensPdfsAndTheMetadataValidates) {
    const QStringList lines =
        QString::fromUtf8(file_helpers::read(installed(QStringLiteral(
                              "/usr/local/share/applications/org.lekto.Lekto.desktop"))))
            .split(QLatin1Char('\n'));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("[Desktop Entry]"));
    // Whole lines are compared: `Exec=lekto` without `%F` would not match `Exec=lekto %F`.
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

// `make package`: a Debian package of the same files under /usr, with its dependencies declared,
// built here into a folder of its own and read back with dpkg-deb.
TEST(PackageTest, TheDebianPackageHoldsEverythingAndDeclaresItsDependencies) {
    QTemporaryDir out;
    int exitCode = 0;
    const QString built = run(
        QStringLiteral("cpack"),
        {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
         QStringLiteral(LEKTO_BINARY_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), out.path()},
        &exitCode);
    ASSERT_EQ(exitCode, 0) << built.toStdString();
    // Exactly one package may come out; the names are relative to the folder, hence `filePath`
    // below.
    const QStringList debs = QDir(out.path()).entryList({QStringLiteral("lekto_*.deb")});
    ASSERT_EQ(debs.size(), 1) << built.toStdString();
    const QString deb = out.filePath(debs.first());

    // Asked for several fields, dpkg-deb prints each as `Name: value`, which the checks below rely
    // on.
    const QString fields = run(QStringLiteral("dpkg-deb"),
                               {QStringLiteral("-f"), deb, QStringLiteral("Package"),
                                QStringLiteral("Depends"), QStringLiteral("Maintainer")},
                               &exitCode);
    ASSERT_EQ(exitCode, 0) << fields.toStdString();
    EXPECT_TRUE(fields.contains(QStringLiteral("Package: lekto"))) << fields.toStdString();
    // Linked libraries, found from the binaries, and what is only loaded at run time.
    // The modules' libraries too.
    for (const char* dependency :
         {"libqt6core6", "libqt6widgets6", "libqt6keychain1", "libqt6sql6-sqlite", "fonts-noto-cjk",
          "libtesseract5", "libxlsxwriter4"})
        EXPECT_TRUE(fields.contains(QString::fromUtf8(dependency))) << dependency;
    EXPECT_TRUE(fields.contains(QRegularExpression(QStringLiteral("Maintainer: .+ <.+@.+>"))));

    const QString contents =
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb}, &exitCode);
    ASSERT_EQ(exitCode, 0) << contents.toStdString();
    // The listing has one entry per line with the path last. The leading space and the `$` at each
    // line's end make the match exact: `./usr/bin/lekto-pdf` cannot stand in for
    // `./usr/bin/lekto`. Escaping keeps the dots literal.
    for (const char* file :
         {"./usr/bin/lekto", "./usr/bin/lekto-pdf", "./usr/bin/lekto-archive",
          "./usr/lib/lekto/lekto_ocr_tesseract.so", "./usr/lib/lekto/lekto_xlsx.so",
          "./usr/share/applications/org.lekto.Lekto.desktop",
          "./usr/share/metainfo/org.lekto.Lekto.metainfo.xml",
          "./usr/share/icons/hicolor/scalable/apps/org.lekto.Lekto.svg",
          "./usr/share/icons/hicolor/256x256/apps/org.lekto.Lekto.png",
          "./usr/share/doc/lekto/copyright", "./usr/share/doc/lekto/changelog.gz"})
        EXPECT_TRUE(contents.contains(QRegularExpression(
            QStringLiteral(" %1$").arg(QRegularExpression::escape(QString::fromUtf8(file))),
            QRegularExpression::MultilineOption)))
            << file;
    EXPECT_FALSE(contents.contains(QStringLiteral("/usr/local/")));

    // Extracting with `-x` only unpacks the files, without installing the package on the machine,
    // so the programs run from a folder that goes away with `out`.
    const QString unpacked = out.filePath(QStringLiteral("root"));
    run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, unpacked}, &exitCode);
    ASSERT_EQ(exitCode, 0);
    expectProgramsAnswer(unpacked + QStringLiteral("/usr/bin"));
}

} // namespace
