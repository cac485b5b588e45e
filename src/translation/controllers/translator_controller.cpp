/*
 * Sends one text to several translation services and gathers their answers into a single result.
 * Each run has its own shared Run record, which the service callbacks keep alive and count down;
 * the last one to end settles the status, the results and the caller's callback. Comparing a run's
 * id with _runCount tells whether it is still the latest, and only then may it touch the shared
 * state or emit signals. Signals go through later(), so listeners never run inside the step that
 * caused them.
 */
#include "translation/controllers/translator_controller.h"

#include "translation/global.h"
#include "translation/modules/history_database.h"
#include "translation/services/translation/baidu.h"
#include "translation/services/translation/bing.h"
#include "translation/services/translation/caiyun.h"
#include "translation/services/translation/deepl_free.h"
#include "translation/services/translation/google.h"
#include "translation/services/translation/niutrans.h"
#include "translation/services/translation/volcengine.h"
#include "translation/services/translation/volcengine_free.h"
#include "translation/services/translation/yandex.h"
#include "translation/services/translation/youdao.h"
#include "translation/utils/failure_reason.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// A zero timer runs the step on a later pass of the event loop, in the application object's
// thread. Steps run in the order they were queued, which _finishService() relies on.
void later(std::function<void()> step) {
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(step));
}

} // namespace

QString toString(TranslationStatus status) {
    switch (status) {
    case TranslationStatus::translating:
        return QStringLiteral("TranslationStatus.translating");
    case TranslationStatus::success:
        return QStringLiteral("TranslationStatus.success");
    case TranslationStatus::error:
        return QStringLiteral("TranslationStatus.error");
    }
    // Reached only by a value outside the enum. Without a default case, compilers can warn when a
    // new status is not handled above.
    return {};
}

// The object is created on first use and never destroyed, so the `this` captured by queued steps
// and service callbacks stays valid until the process ends.
TranslatorController& TranslatorController::_instance() {
    static TranslatorController* instance = new TranslatorController;
    return *instance;
}

TranslatorController::TranslatorController() = default;

// Keys match exactly, including case. implements() asks this same function, so a new service needs
// an entry only here.
std::shared_ptr<TranslationService>
TranslatorController::createService(const QString& key, const TranslationSettings& settings) {
    if (key == QStringLiteral("bing"))
        return std::make_shared<BingTranslation>(settings);
    if (key == QStringLiteral("baidu"))
        return std::make_shared<BaiduTranslation>(settings);
    if (key == QStringLiteral("caiyun"))
        return std::make_shared<CaiyunTranslation>(settings);
    if (key == QStringLiteral("deeplFree"))
        return std::make_shared<DeeplFreeTranslation>(settings);
    if (key == QStringLiteral("google"))
        return std::make_shared<GoogleTranslation>(settings);
    if (key == QStringLiteral("yandex"))
        return std::make_shared<YandexTranslation>(settings);
    if (key == QStringLiteral("youdao"))
        return std::make_shared<YoudaoTranslation>(settings);
    if (key == QStringLiteral("niutrans"))
        return std::make_shared<NiutransTranslation>(settings);
    if (key == QStringLiteral("volcengine"))
        return std::make_shared<VolcengineTranslation>(settings);
    if (key == QStringLiteral("volcengineFree"))
        return std::make_shared<VolcengineFreeTranslation>(settings);
    return nullptr;
}

bool TranslatorController::implements(const QString& key) {
    // Builds a service on default settings and drops it at once, so the constructors run even for
    // this question.
    return createService(key, {}) != nullptr;
}

void TranslatorController::loadSettings(TranslationSettings settings, SettingsWriter writer) {
    _settings = std::move(settings);
    _writeSettings = std::move(writer);
}

// The edit works on a copy, so if `change` or the writer throws, the current settings stay as they
// were.
void TranslatorController::changeSettings(const std::function<void(TranslationSettings&)>& change) {
    if (!_settings)
        return;
    TranslationSettings changed = *_settings;
    change(changed);
    // Called before the new settings take effect: settings() still returns the old ones while the
    // writer runs.
    if (_writeSettings)
        _writeSettings(*_settings, changed);
    _settings = std::move(changed);
}

QStringList TranslatorController::enabledServices() const {
    return _settings ? _settings->enabledServices : QStringList();
}

void TranslatorController::setEnabledServices(const QStringList& services) {
    changeSettings(
        [&services](TranslationSettings& settings) { settings.enabledServices = services; });
}

void TranslatorController::translate(ResultsCallback done) {
    // Settings that are not loaded pass as nullopt, which _run() ends as an error at once. An
    // empty list of enabled services is a different case: that run starts and ends from the event
    // loop.
    _run(_settings ? std::optional(_settings->enabledServices) : std::nullopt, std::move(done));
}

void TranslatorController::translateWith(const QStringList& services, ResultsCallback done) {
    _run(services, std::move(done));
}

void TranslatorController::setSelectedTextFromPdfReader(const QString& text, ResultsCallback done) {
    if (text.isEmpty()) {
        if (done)
            done({});
        return;
    }
    // The text replaces whatever the input box held, since both use the same document.
    _input.setPlainText(text);
    translate(std::move(done));
}

// One run: what it translates and what it has collected so far.
struct TranslatorController::Run {
    int id = 0;
    QString text;
    QString from;
    QString to;
    TranslationResults results;
    int remaining = 0;
    ResultsCallback done;
};

void TranslatorController::_run(const std::optional<QStringList>& services, ResultsCallback done) {
    const QString text = _input.toPlainText();
    // Returns before _runCount changes, so a run still in progress stays the current one and no
    // status is announced.
    if (text.isEmpty()) {
        if (done)
            done({});
        return;
    }
    // From here on, older runs are no longer current, even if this one fails just below.
    ++_runCount;
    _updateStatus(TranslationStatus::translating);
    _translating = services.has_value();
    if (!services) {
        // The preferences are not loaded yet; the next run reads them again.
        _updateStatus(TranslationStatus::error);
        // Called directly, so it runs before the two queued status events reach the listeners. The
        // previous results are still in _results, as they are cleared only further down.
        if (done)
            done({});
        return;
    }
    _results.clear();
    auto run = std::make_shared<Run>();
    run->id = _runCount;
    // Text and languages are copied, so edits made while the services work do not affect this run.
    run->text = text;
    run->from = _fromLanguage;
    run->to = _toLanguage;
    // One more than the services, so that a run without any ends from the event loop too.
    run->remaining = int(services->size()) + 1;
    run->done = std::move(done);
    for (const QString& service : *services)
        _translateWithService(run, service);
    // Gives back the extra count. With two services, `remaining` starts at 3, so even if both
    // answer inside the loop it only falls to 1, and the run ends here from the event loop.
    later([this, run] { _finishService(run); });
}

void TranslatorController::_translateWithService(const std::shared_ptr<Run>& run,
                                                 const QString& service) {
    // A run with services named by the caller goes ahead on the defaults when nothing is loaded.
    const auto implementation = createService(service, _settings.value_or(TranslationSettings{}));
    if (!implementation) {
        // Deferred so that the failure signal is not emitted inside the call that started the run.
        // The id is compared when the step runs, because a newer run may have started by then.
        later([this, run, service] {
            if (run->id == _runCount)
                Q_EMIT onServiceFailed(service, noImplementationReason());
            _finishService(run);
        });
        return;
    }
    // The callback must end in exactly one _finishService() for its service: a missing one leaves
    // the run open forever, a second one ends it too early.
    implementation->translate(run->text, run->from, run->to,
                              [this, run, service](const ServiceReply& reply) {
                                  // Worked out when the reply arrives, not when the request was
                                  // sent.
                                  const bool current = run->id == _runCount;
                                  if (!isTranslation(reply)) {
                                      if (current)
                                          Q_EMIT onServiceFailed(service, failureReason(reply));
                                      _finishService(run);
                                      return;
                                  }
                                  // Kept in the run's own list even when it is outdated, because
                                  // `done` still receives these results.
                                  run->results.append({service, reply.answer});
                                  if (current)
                                      _results = run->results;
                                  // Whole documents passed through the panel would bloat
                                  // the history database.
                                  if (db() && reply.answer.size() <= kMaxStoredResultLength) {
                                      // The languages the text was sent with, even if the panel has
                                      // changed since.
                                      TranslationItem item;
                                      // Everything comes from the run and the reply, so an answer
                                      // to a replaced run is stored with its own text and
                                      // languages. An answer of exactly kMaxStoredResultLength is
                                      // still stored.
                                      item.text = run->text;
                                      item.result = reply.answer;
                                      item.from = run->from;
                                      item.to = run->to;
                                      item.service = service;
                                      item.time = DateTime::now();
                                      db()->translationItems().put(item);
                                  }
                                  _finishService(run);
                              });
}

// Counts down one service, or the extra count of _run(), and settles the run when nothing remains.
// A replaced run skips the status and results, but its `done` is still called.
void TranslatorController::_finishService(const std::shared_ptr<Run>& run) {
    if (--run->remaining > 0)
        return;
    if (run->id == _runCount) {
        _translating = false;
        // One answer is enough for success, even if the other services failed; a run without
        // services ends as an error.
        if (run->results.isEmpty()) {
            _updateStatus(TranslationStatus::error);
        } else {
            _updateStatus(TranslationStatus::success);
            // Listeners get this one event with the complete list, although results() already
            // grows with each answer.
            const TranslationResults results = run->results;
            later([this, results] { Q_EMIT onResultsChanged(results); });
        }
    }
    // After the results event, so that listeners hold the new results when the caller goes on.
    if (run->done)
        later([run] { run->done(run->results); });
}

void TranslatorController::_updateStatus(TranslationStatus status) {
    later([this, status] { Q_EMIT onStatusChanged(status); });
}
