#include "app/instance_channel.h"

#include "support/file_helpers.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <future>
#include <memory>
#include <vector>

namespace {

// A hand-over as another start sends it, written by hand so that it can be any size and shape.
QByteArray message(const QByteArray& body) {
    QByteArray bytes;
    QDataStream(&bytes, QIODevice::WriteOnly) << quint32(body.size());
    return bytes + body;
}

// Sends `bytes` from another thread, as a second start does, and waits for the answer; true when
// the running program answered that it took the hand-over.
std::future<bool> sendFromAnotherThread(QByteArray bytes) {
    return std::async(std::launch::async, [bytes = std::move(bytes)] {
        QLocalSocket socket;
        socket.connectToServer(InstanceChannel::serverName());
        if (!socket.waitForConnected(10000))
            return false;
        socket.write(bytes);
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(10000)) {
        }
        while (socket.bytesAvailable() == 0 && socket.waitForReadyRead(10000)) {
        }
        return socket.read(1) == "1";
    });
}

// Runs the event loop, as the window's would, until `done` holds; counts the ticks of a timer
// started first, which the loop handled meanwhile: it kept answering.
template <typename Done> int spinUntil(Done done) {
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(1);
    const QDeadlineTimer deadline(60000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return ticks;
}

// What the window was asked to open, as "path" or "path#page" for a book asked for at a page.
QStringList received(const QSignalSpy& spy) {
    QStringList out;
    for (const BookToOpen& b : spy.first().first().value<QList<BookToOpen>>())
        out << (b.page > 0 ? b.path + QLatin1Char('#') + QString::number(b.page) : b.path);
    return out;
}

class InstanceChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(channel.listen());
        book = dir.filePath(QStringLiteral("book.pdf"));
        ASSERT_TRUE(file_helpers::write(book, "%PDF-1.4"));
    }

    QTemporaryDir dir;
    QString book;
    InstanceChannel channel;
};

struct HandOverCase {
    const char* name;
    QByteArray body;
    int files;   // how many of `book` the window is asked to open
    int dropped; // entries left out, told in one message; 0: no message
};

QByteArray entries(const QList<QByteArray>& list) {
    QByteArray body;
    for (const QByteArray& entry : list)
        body += entry + '\0';
    return body;
}

QByteArray repeated(const QByteArray& entry, int times) {
    QByteArray body;
    for (int i = 0; i < times; ++i)
        body += entry + '\0';
    return body;
}

TEST_F(InstanceChannelTest, AHandOverIsBoundedFilteredAndToldInOneMessage) {
    const QByteArray path = QFile::encodeName(book);
    const QByteArray folder = QFile::encodeName(dir.path());
    const HandOverCase cases[] = {
        {"OneFile", repeated(path, 1), 1, 0},
        {"NoFiles", {}, 0, 0},
        // The largest message there may be: every entry empty.
        {"MebibyteOfEmptyPaths", QByteArray(InstanceChannel::kMaxMessageBytes, '\0'), 0,
         int(InstanceChannel::kMaxMessageBytes)},
        {"NotFiles",
         path + '\0' + '\0' + folder + '\0' + folder + "/missing.pdf" + '\0' + "book.pdf" + '\0', 1,
         4},
        {"TooManyFiles", repeated(path, InstanceChannel::kMaxFiles + 500),
         InstanceChannel::kMaxFiles, 500},
    };
    for (const HandOverCase& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy received(&channel, &InstanceChannel::filesReceived);
        QSignalSpy messages(&channel, &InstanceChannel::messageForUser);
        std::future<bool> answered = sendFromAnotherThread(message(c.body));
        spinUntil([&] {
            return received.size() == 1 &&
                   answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
        ASSERT_TRUE(answered.get());
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(::received(received), QStringList(c.files, book));
        if (c.dropped == 0) {
            EXPECT_EQ(messages.size(), 0);
            continue;
        }
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.first().first().toString().contains(QString::number(c.dropped)))
            << messages.first().first().toString().toStdString();
    }
}

TEST_F(InstanceChannelTest, IdleConnectionsAreClosedAndAHandOverStillGetsThrough) {
    // Many more peers than it serves at once, each connecting and saying nothing.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    int closed = 0;
    for (int i = 0; i < 100; ++i) {
        auto socket = std::make_unique<QLocalSocket>();
        QObject::connect(socket.get(), &QLocalSocket::disconnected, [&closed] { ++closed; });
        socket->connectToServer(InstanceChannel::serverName());
        idle.push_back(std::move(socket));
    }
    QSignalSpy received(&channel, &InstanceChannel::filesReceived);
    std::future<bool> answered = std::async(
        std::launch::async, [this] { return InstanceChannel::handOver({{book}}, 30000); });
    const int ticks = spinUntil([&] {
        return closed == int(idle.size()) && received.size() == 1 &&
               answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    // The idle peers are closed by timers that began after the tick's: it came first.
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(closed, int(idle.size()));
    ASSERT_TRUE(answered.get());
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(::received(received), QStringList{book});
}

// A page goes with the path after it, and only with that one; pages that are no number, or below
// 1, are no page; a page entry is no file, so nothing about it is told as left out.
TEST_F(InstanceChannelTest, APageGoesWithTheFileAfterIt) {
    const QByteArray path = QFile::encodeName(book);
    const QByteArray missing = QFile::encodeName(dir.filePath(QStringLiteral("missing.pdf")));
    const struct {
        const char* name;
        QByteArray body;
        QStringList opened;
        int dropped;
    } cases[] = {
        {"page", entries({"#page=12", path, path}), {book + "#12", book}, 0},
        {"zero", entries({"#page=0", path}), {book}, 0},
        {"negative", entries({"#page=-4", path}), {book}, 0},
        {"not a number", entries({"#page=zwölf", path}), {book}, 0},
        {"too big", entries({"#page=99999999999999", path}), {book}, 0},
        {"a dropped file takes its page along", entries({"#page=3", missing, path}), {book}, 1},
        {"last page wins", entries({"#page=3", "#page=7", path}), {book + "#7"}, 0},
        {"page without a file", entries({path, "#page=5"}), {book}, 0},
    };
    // What the window is asked to open by the one hand-over `answered` waits for, and how many
    // messages it was told.
    const auto take = [this](std::future<bool> answered) -> std::pair<QStringList, qsizetype> {
        QSignalSpy spy(&channel, &InstanceChannel::filesReceived);
        QSignalSpy messages(&channel, &InstanceChannel::messageForUser);
        spinUntil([&] {
            return spy.size() == 1 &&
                   answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
        EXPECT_TRUE(answered.get());
        EXPECT_EQ(spy.size(), 1);
        return {spy.isEmpty() ? QStringList() : ::received(spy), messages.size()};
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(take(sendFromAnotherThread(message(c.body))),
                  std::pair(c.opened, qsizetype(c.dropped > 0 ? 1 : 0)));
    }

    // The program's own sender writes the same.
    EXPECT_EQ(take(std::async(std::launch::async,
                              [this] {
                                  return InstanceChannel::handOver({{book, 12}, {book}}, 30000);
                              })),
              std::pair(QStringList{book + "#12", book}, qsizetype(0)));
}

} // namespace
