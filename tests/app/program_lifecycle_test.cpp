#include "data/repositories/book_repository.h"

#include "support/file_helpers.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QHash>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>
#include <optional>

#include <sys/resource.h>

namespace {

// What the machine around the program is like, where a test needs it different.
struct Surroundings {
    QString runtimeDir;                  // $XDG_RUNTIME_DIR, unset when empty
    std::optional<rlim_t> fileSizeLimit; // no file of the program grows past it: a full disk
};

// The real program, started as a user would start it, in a home of its own.
class Program {
public:
    explicit Program(const QString& home, const QStringList& arguments = {},
                     const QString& workingDirectory = {}, const Surroundings& around = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
            env.remove(QString::fromLatin1(var));
        if (!around.runtimeDir.isEmpty())
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), around.runtimeDir);
        if (const std::optional<rlim_t> limit = around.fileSizeLimit) {
            _process.setChildProcessModifier([limit] {
                // Ignored, a write past the limit fails as on a full disk instead of killing.
                std::signal(SIGXFSZ, SIG_IGN);
                rlimit small{};
                getrlimit(RLIMIT_FSIZE, &small);
                small.rlim_cur = *limit;
                setrlimit(RLIMIT_FSIZE, &small);
            });
        }
        _process.setProcessEnvironment(env);
        _process.setProcessChannelMode(QProcess::MergedChannels);
        _process.setWorkingDirectory(workingDirectory.isEmpty() ? home : workingDirectory);
        _process.start(QStringLiteral(LEKTO_BINARY_DIR "/src/lekto"), arguments);
    }
    ~Program() {
        if (_process.state() != QProcess::NotRunning) {
            _process.kill();
            _process.waitForFinished(5000);
        }
    }

    // Waits until the program has written `text` `times` times.
    bool waitForOutput(const QString& text, int times = 1) {
        const QDeadlineTimer deadline(60000);
        while (_output.count(text) < times && !deadline.hasExpired()) {
            if (!_process.waitForReadyRead(200) && _process.state() == QProcess::NotRunning)
                break;
            _output += QString::fromUtf8(_process.readAll());
        }
        return _output.count(text) >= times;
    }
    void signal(int number) { ::kill(pid_t(_process.processId()), number); }
    bool waitForExit() { return _process.waitForFinished(30000); }
    bool isRunning() const { return _process.state() == QProcess::Running; }
    int exitCode() const { return _process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return _process.exitStatus(); }
    QString output() { return _output + QString::fromUtf8(_process.readAll()); }

private:
    QProcess _process;
    QString _output;
};

const QString kLoaded = QStringLiteral("Bookshelf loaded: 1 books");

class ProgramLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        _pdf = _home.filePath(QStringLiteral("book.pdf"));
        ASSERT_TRUE(QFile::copy(test_paths::corpus(QStringLiteral("real/hyperref.pdf")), _pdf));
        storeOldShelf();
    }

    void storeOldShelf() {
        // A shelf stored before books carried their size: the program fills it in memory, so
        // only a save on the way out puts it on disk.
        auto book = std::make_shared<Book>();
        book->md5 = QStringLiteral("0123456789abcdef0123456789abcdef");
        book->name = QStringLiteral("book");
        book->path = _pdf;
        QSettings ini(iniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("bookshelf"), BookRepository::encode({book}));
    }

    QString iniPath() const { return _home.filePath(QStringLiteral(".config/Lekto/Lekto.ini")); }
    QString storedSize() const {
        QSettings ini(iniPath(), QSettings::IniFormat);
        const QList<BookPtr> books =
            BookRepository::decode(ini.value(QStringLiteral("bookshelf")).toString());
        return books.size() == 1 ? books.first()->fileSize : QStringLiteral("?");
    }

    QTemporaryDir _home;
    QString _pdf;
};

TEST_F(ProgramLifecycleTest, TerminationSignalsSaveTheShelfAndQuitCleanly) {
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        storeOldShelf();
        ASSERT_EQ(storedSize(), QString()) << number;
        Program program(_home.path());
        ASSERT_TRUE(program.waitForOutput(kLoaded)) << program.output().toStdString();
        program.signal(number);
        ASSERT_TRUE(program.waitForExit()) << number;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << number;
        EXPECT_EQ(program.exitCode(), 0) << number;
        EXPECT_EQ(storedSize(), QString::number(QFileInfo(_pdf).size())) << number;
        EXPECT_FALSE(QFile::exists(_home.filePath(QStringLiteral(".config/Lekto/Lekto.lock"))));
    }
}

TEST_F(ProgramLifecycleTest, ASecondStartHandsItsFilesToTheRunningProgram) {
    // The second start runs in another folder and names its file relative to it.
    const QString elsewhere = _home.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString other = elsewhere + QStringLiteral("/other.pdf");
    ASSERT_TRUE(QFile::copy(test_paths::corpus(QStringLiteral("real/hyperref.pdf")), other));
    ASSERT_TRUE(file_helpers::write(elsewhere + QStringLiteral("/notes.pdf"), "plain text"));
    // Named by a link to its page, as the exported notes name it.
    const QString linked = elsewhere + QStringLiteral("/第三 本.pdf");
    ASSERT_TRUE(QFile::copy(test_paths::corpus(QStringLiteral("real/hyperref.pdf")), linked));

    Program first(_home.path());
    ASSERT_TRUE(first.waitForOutput(kLoaded)) << first.output().toStdString();

    struct Case {
        QStringList arguments;
        QString received;
        QString opened; // the reader tab that opens, if any
    };
    const Case cases[] = {
        {{}, QStringLiteral("Handed over by another start: 0 files"), {}},
        {{QStringLiteral("other.pdf")},
         QStringLiteral("Handed over by another start: 1 files"),
         QStringLiteral("ReaderScreeninner start: other")},
        {{QStringLiteral("notes.pdf")},
         QStringLiteral("Handed over by another start: 1 files"),
         {}},
        {{QUrl::fromLocalFile(linked).toString(QUrl::FullyEncoded) + QStringLiteral("#page=3")},
         QStringLiteral("Handed over by another start: 1 files"),
         QStringLiteral("ReaderScreeninner start: 第三 本")},
    };
    QHash<QString, int> seen;
    for (const Case& c : cases) {
        Program second(_home.path(), c.arguments, elsewhere);
        ASSERT_TRUE(second.waitForExit()) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(second.exitCode(), 0) << second.output().toStdString();
        EXPECT_FALSE(second.output().contains(kLoaded));
        EXPECT_TRUE(first.waitForOutput(c.received, ++seen[c.received]))
            << first.output().toStdString();
        if (!c.opened.isEmpty()) {
            EXPECT_TRUE(first.waitForOutput(c.opened)) << first.output().toStdString();
        }
    }
    EXPECT_TRUE(first.isRunning());
    first.signal(SIGTERM);
    ASSERT_TRUE(first.waitForExit());

    // The handed-over PDFs are on the shelf, the linked one read at its page; the text file is
    // not.
    QSettings ini(iniPath(), QSettings::IniFormat);
    QStringList paths;
    for (const BookPtr& book :
         BookRepository::decode(ini.value(QStringLiteral("bookshelf")).toString())) {
        paths << book->path;
        if (book->path == linked) {
            EXPECT_EQ(book->lastReadPage, 3);
        }
    }
    paths.sort();
    QStringList expected{_pdf, other, linked};
    expected.sort();
    EXPECT_EQ(paths, expected);

    // Once the first has quit, the next one starts.
    Program third(_home.path());
    EXPECT_TRUE(third.waitForOutput(QStringLiteral("Bookshelf loaded: 3 books")))
        << third.output().toStdString();
    third.signal(SIGTERM);
    EXPECT_TRUE(third.waitForExit());
    EXPECT_EQ(third.exitCode(), 0);
}

// A configuration folder that cannot take the lock file must not let a second program run on the
// same shelf: the lock goes to the runtime folder, and where no file can be made at all the
// running program's hand-over socket tells a second start that it is there.
TEST_F(ProgramLifecycleTest, WithoutRoomForTheLockFileASecondStartStillHandsOver) {
    const QString config = _home.filePath(QStringLiteral(".config/Lekto"));
    struct Case {
        const char* name;
        bool configIsAFile;          // the folder cannot hold any file (as a read-only one)
        std::optional<rlim_t> limit; // no file anywhere can grow (a full disk)
        bool runtimeLock;            // the lock is in the runtime folder while the first runs
    };
    const Case cases[] = {
        {"ConfigurationFolderUnusable", true, std::nullopt, true},
        {"DiskFull", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir runtime;
        if (c.configIsAFile) {
            ASSERT_TRUE(QDir(config).removeRecursively());
            ASSERT_TRUE(file_helpers::write(config, "not a folder"));
        }
        const Surroundings around{runtime.path(), c.limit};
        Program first(_home.path(), {}, {}, around);
        ASSERT_TRUE(first.waitForOutput(QStringLiteral("Bookshelf loaded: ")))
            << first.output().toStdString();
        EXPECT_FALSE(QFileInfo(config + QStringLiteral("/Lekto.lock")).isFile());
        EXPECT_EQ(file_helpers::entries(runtime.path()).filter(QStringLiteral(".lock")).size(),
                  c.runtimeLock ? 1 : 0)
            << file_helpers::entries(runtime.path()).join(' ').toStdString();

        Program second(_home.path(), {_pdf}, {}, around);
        ASSERT_TRUE(second.waitForExit());
        EXPECT_EQ(second.exitCode(), 0) << second.output().toStdString();
        EXPECT_FALSE(second.output().contains(QStringLiteral("Bookshelf loaded")))
            << second.output().toStdString();
        EXPECT_TRUE(first.waitForOutput(QStringLiteral("Handed over by another start: 1 files")))
            << first.output().toStdString();

        first.signal(SIGTERM);
        ASSERT_TRUE(first.waitForExit());
        EXPECT_EQ(file_helpers::entries(runtime.path()).filter(QStringLiteral(".lock")),
                  QStringList());
        if (c.configIsAFile) {
            ASSERT_TRUE(QFile::remove(config));
            storeOldShelf();
        }
    }
}

TEST_F(ProgramLifecycleTest, AFileNamedAtStartOpensInItsTab) {
    // Already on the shelf: it opens without a second entry.
    Program program(_home.path(), {_pdf});
    ASSERT_TRUE(program.waitForOutput(QStringLiteral("ReaderScreeninner start: book")))
        << program.output().toStdString();
    program.signal(SIGTERM);
    ASSERT_TRUE(program.waitForExit());
    QSettings ini(iniPath(), QSettings::IniFormat);
    EXPECT_EQ(BookRepository::decode(ini.value(QStringLiteral("bookshelf")).toString()).size(), 1);
}

TEST(ProgramCommandLineTest, HelpVersionAndUnknownOptionsNeedNoWindow) {
    struct Case {
        QStringList arguments;
        int exitCode;
        QString printed;
    };
    const Case cases[] = {
        {{QStringLiteral("--help")}, 0, QStringLiteral("用法: lekto [选项] [文件.pdf…]")},
        {{QStringLiteral("-h")}, 0, QStringLiteral("--version")},
        {{QStringLiteral("--version")}, 0, QStringLiteral("Lekto 0.")},
        {{QStringLiteral("--frobnicate")}, 2, QStringLiteral("frobnicate")},
    };
    QTemporaryDir home;
    for (const Case& c : cases) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        // No display at all: these must not need one.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("DISPLAY"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(LEKTO_BINARY_DIR "/src/lekto"), c.arguments);
        ASSERT_TRUE(process.waitForFinished(30000)) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(QString::fromUtf8(process.readAll()).contains(c.printed))
            << c.arguments.join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral(".config/Lekto/Lekto.lock"))));
    }
}

} // namespace
