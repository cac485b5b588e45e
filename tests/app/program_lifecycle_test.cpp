#include "data/repositories/book_repository.h"

#include "support/file_helpers.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <csignal>

namespace {

// The real program, started as a user would start it, in a home of its own.
class Program {
public:
    explicit Program(const QString& home) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
            env.remove(QString::fromLatin1(var));
        _process.setProcessEnvironment(env);
        _process.setProcessChannelMode(QProcess::MergedChannels);
        _process.start(QStringLiteral(LEKTO_BINARY_DIR "/src/lekto"), {});
    }
    ~Program() {
        if (_process.state() != QProcess::NotRunning) {
            _process.kill();
            _process.waitForFinished(5000);
        }
    }

    // Waits until the program has written `text`.
    bool waitForOutput(const QString& text) {
        const QDeadlineTimer deadline(60000);
        while (!_output.contains(text) && !deadline.hasExpired()) {
            if (!_process.waitForReadyRead(200) && _process.state() == QProcess::NotRunning)
                break;
            _output += QString::fromUtf8(_process.readAll());
        }
        return _output.contains(text);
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

TEST_F(ProgramLifecycleTest, ASecondProgramOnTheSameShelfDoesNotStart) {
    Program first(_home.path());
    ASSERT_TRUE(first.waitForOutput(kLoaded)) << first.output().toStdString();
    {
        Program second(_home.path());
        EXPECT_TRUE(second.waitForOutput(QStringLiteral("Lekto 已在运行")))
            << second.output().toStdString();
        EXPECT_FALSE(second.output().contains(kLoaded));
    } // its message is closed by killing it
    EXPECT_TRUE(first.isRunning());
    first.signal(SIGTERM);
    ASSERT_TRUE(first.waitForExit());

    // Once the first has quit, the next one starts.
    Program third(_home.path());
    EXPECT_TRUE(third.waitForOutput(kLoaded)) << third.output().toStdString();
    third.signal(SIGTERM);
    EXPECT_TRUE(third.waitForExit());
    EXPECT_EQ(third.exitCode(), 0);
}

} // namespace
