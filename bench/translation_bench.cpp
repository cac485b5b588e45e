// How the translation panel feels.
//
//   lekto-translation-bench [--runs N] [--verbose]
//
// Runs in a private home directory, offscreen, against local stand-ins on 127.0.0.1:
//   - a translation over the ten implemented services, each stand-in answering after its own
//     delay (the slowest after kSlowestMs): the time from pressing "翻译" to the last card
//     filled, and that time beyond the slowest stand-in;
//   - the clipboard history page opening over 1 000 entries: the time until its rows are shown.
// For both, the longest stall of the UI thread: the longest gap between two turns of the event
// loop while the work was under way.
#include "app/my_app.h"
#include "support/test_http_server.h"
#include "translation/controllers/translator_controller.h"
#include "translation/global.h"
#include "translation/modules/history_database.h"
#include "translation/pages/clipboard_list_model.h"
#include "translation/pages/translation_page_model.h"
#include "translation/support/stand_in_services.h"
#include "ui/translation/pages/clipboard_page.h"
#include "ui/translation/pages/translation_page.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kSlowestMs = 200;
constexpr int kEntries = 1000;

// Watches the event loop: the longest gap between two of its turns since `reset()`.
class StallMeter : public QObject {
public:
    StallMeter() {
        _timer.setInterval(0);
        connect(&_timer, &QTimer::timeout, this, [this] {
            const double now = _clock.nsecsElapsed() / 1e6;
            _longest = std::max(_longest, now - _last);
            _last = now;
        });
        _clock.start();
        _timer.start();
    }
    void reset() {
        _longest = 0;
        _last = _clock.nsecsElapsed() / 1e6;
    }
    double longestMs() const { return _longest; }

private:
    QTimer _timer;
    QElapsedTimer _clock;
    double _last = 0;
    double _longest = 0;
};

bool spinUntil(const std::function<bool()>& done, int limitMs = 30000) {
    QElapsedTimer guard;
    guard.start();
    while (!done() && guard.elapsed() < limitMs)
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    return done();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void fillHistory() {
    QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "bench");
    raw.setDatabaseName(db()->filePath());
    raw.open();
    raw.transaction();
    QSqlQuery insert(raw);
    insert.prepare(QStringLiteral("INSERT INTO ClipboardItem (text, time) VALUES (?, ?)"));
    for (int i = 0; i < kEntries; ++i) {
        // Mostly short snippets, every tenth a long paragraph.
        const int words = i % 10 == 0 ? 400 : 5 + i % 30;
        QString text;
        for (int w = 0; w < words; ++w)
            text += QStringLiteral("word%1 ").arg((i * 7 + w) % 97);
        insert.addBindValue(text);
        insert.addBindValue(qint64(i + 1) * 1'000'000);
        insert.exec();
    }
    raw.commit();
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qunsetenv(var);
    QApplication app(argc, argv);
    MyApp::configureApplication();
    const QStringList args = app.arguments();
    const int runsAt = int(args.indexOf(QStringLiteral("--runs")));
    const int runs = runsAt > 0 ? std::max(1, args.value(runsAt + 1).toInt()) : 10;
    const bool verbose = args.contains(QStringLiteral("--verbose"));

    init();
    TestHttpServer server;
    for (const char* endpoint : {"baidu", "youdao", "volcengine", "niutrans", "caiyun", "google",
                                 "bingAuth", "bing", "deeplFree", "yandex", "volcengineFree"})
        TranslatorController::_instance().changeSettings([&](TranslationSettings& settings) {
            settings.serviceHosts.insert(QLatin1String(endpoint), server.baseUrl());
        });
    const QStringList services = implementedServices();
    // Delays spread from 20 ms up to the slowest.
    answerAsEveryService(
        server, [](const QString& service) { return service + QStringLiteral(" 的译文"); },
        [&](const QString& service) {
            return 20 +
                   int(services.indexOf(service)) * (kSlowestMs - 20) / int(services.size() - 1);
        });
    auto& controller = TranslatorController::_instance();
    controller.setEnabledServices(services);
    controller.inputController()->setPlainText(QStringLiteral("The quick brown fox"));

    StallMeter stalls;
    TranslationPage page;
    page.resize(250, 900);
    page.show();
    // "英语" as source: Niutrans has no automatic detection.
    page.model()->setFromLanguage(QStringLiteral("英语"));
    std::vector<double> fills;
    double longestStall = 0;
    for (int run = 0; run < runs; ++run) {
        spinUntil([] { return false; }, 50);
        QElapsedTimer clock;
        clock.start();
        stalls.reset();
        page.model()->translate();
        const bool done = spinUntil([&] {
            if (controller.isTranslating())
                return false;
            for (const QString& service : services)
                if (page.model()->output(service).kind != CardOutput::Kind::result)
                    return false;
            return true;
        });
        if (!done) {
            QTextStream(stderr) << "a run did not fill every card\n";
            return 1;
        }
        fills.push_back(clock.nsecsElapsed() / 1e6);
        longestStall = std::max(longestStall, stalls.longestMs());
        if (verbose)
            QTextStream(stdout) << "run " << run << ": " << fills.back() << " ms, stall "
                                << stalls.longestMs() << " ms\n";
    }

    fillHistory();
    std::vector<double> opens;
    double longestOpenStall = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        stalls.reset();
        ClipboardPage history;
        history.resize(250, 900);
        history.show();
        spinUntil([&] {
            return history.model()->state() == ClipboardListModel::State::loaded &&
                   history.list()->isVisible();
        });
        history.list()->viewport()->repaint();
        opens.push_back(clock.nsecsElapsed() / 1e6);
        if (verbose)
            QTextStream(stdout) << "opening " << run << ": " << opens.back() << " ms\n";
        // The batched layout of the remaining rows goes on after the first screen.
        spinUntil([] { return false; }, 300);
        longestOpenStall = std::max(longestOpenStall, stalls.longestMs());
        if (verbose)
            QTextStream(stdout) << "  stall " << stalls.longestMs() << " ms\n";
        if (history.model()->rowCount() != kEntries) {
            QTextStream(stderr) << "the history page shows " << history.model()->rowCount()
                                << " rows\n";
            return 1;
        }
    }

    QTextStream out(stdout);
    out << "translation over " << services.size() << " services (slowest stand-in " << kSlowestMs
        << " ms), " << runs << " runs:\n"
        << "  all cards filled after " << median(fills) << " ms median, "
        << *std::max_element(fills.begin(), fills.end())
        << " ms worst; beyond the slowest: " << median(fills) - kSlowestMs << " ms median\n"
        << "  longest UI stall " << longestStall << " ms\n"
        << "history page over " << kEntries << " entries, " << runs << " openings:\n"
        << "  rows shown after " << median(opens) << " ms median, "
        << *std::max_element(opens.begin(), opens.end()) << " ms worst\n"
        << "  longest UI stall " << longestOpenStall << " ms\n";
    return 0;
}
