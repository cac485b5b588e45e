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

#include <QCoreApplication>
#include <QTimer>

namespace {

const QString kEnabledServicesKey = QStringLiteral("enabledTranslationServices");

void later(std::function<void()> step) {
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(step));
}

// Why a service's reply is no result; empty for a result.
QString failureReason(const ServiceReply& reply) {
    if (!reply.error.isEmpty())
        return reply.error;
    const QString errorPrefix = QStringLiteral("error:");
    if (reply.answer.startsWith(errorPrefix))
        return reply.answer.mid(errorPrefix.size());
    return reply.answer.isEmpty() ? QStringLiteral("结果为空") : QString();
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
    return {};
}

TranslatorController& TranslatorController::_instance() {
    static TranslatorController* instance = new TranslatorController;
    return *instance;
}

TranslatorController::TranslatorController() = default;

std::shared_ptr<TranslationService> TranslatorController::createService(const QString& key) {
    if (key == QStringLiteral("bing"))
        return std::make_shared<BingTranslation>();
    if (key == QStringLiteral("baidu"))
        return std::make_shared<BaiduTranslation>();
    if (key == QStringLiteral("caiyun"))
        return std::make_shared<CaiyunTranslation>();
    if (key == QStringLiteral("deeplFree"))
        return std::make_shared<DeeplFreeTranslation>();
    if (key == QStringLiteral("google"))
        return std::make_shared<GoogleTranslation>();
    if (key == QStringLiteral("yandex"))
        return std::make_shared<YandexTranslation>();
    if (key == QStringLiteral("youdao"))
        return std::make_shared<YoudaoTranslation>();
    if (key == QStringLiteral("niutrans"))
        return std::make_shared<NiutransTranslation>();
    if (key == QStringLiteral("volcengine"))
        return std::make_shared<VolcengineTranslation>();
    if (key == QStringLiteral("volcengineFree"))
        return std::make_shared<VolcengineFreeTranslation>();
    return nullptr;
}

std::optional<QStringList> TranslatorController::_loadEnabledServices() {
    // Read at each use: the preference is the one place the list lives, so a change made by
    // another part of the program is seen by the next run.
    if (!prefs())
        return std::nullopt;
    return prefs()->value(kEnabledServicesKey, QStringList{QStringLiteral("bing")}).toStringList();
}

QStringList TranslatorController::enabledServices() {
    return _loadEnabledServices().value_or(QStringList());
}

void TranslatorController::setEnabledServices(const QStringList& services) {
    if (prefs())
        prefs()->setValue(kEnabledServicesKey, services);
}

void TranslatorController::translate(ResultsCallback done) {
    _run(_loadEnabledServices(), std::move(done));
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
    _input.setPlainText(text);
    translate(std::move(done));
}

void TranslatorController::_run(const std::optional<QStringList>& services, ResultsCallback done) {
    const QString text = _input.toPlainText();
    if (text.isEmpty()) {
        if (done)
            done({});
        return;
    }
    _updateStatus(TranslationStatus::translating);
    if (!services) {
        // The preferences are not loaded yet; the next run reads them again.
        _updateStatus(TranslationStatus::error);
        if (done)
            done({});
        return;
    }
    _results.clear();
    // Shared by the run's service calls; the last one to end finishes the run.
    auto remaining = std::make_shared<int>(int(services->size()) + 1);
    auto finished = [this, remaining, done = std::move(done)] {
        if (--*remaining > 0)
            return;
        _updateStatus(TranslationStatus::success);
        const TranslationResults results = _results;
        later([this, results] { emit onResultsChanged(results); });
        if (done)
            done(results);
    };
    for (const QString& service : *services)
        _translateWithService(service, text, finished);
    later(finished);
}

void TranslatorController::_translateWithService(const QString& service, const QString& text,
                                                 std::function<void()> finished) {
    const auto implementation = createService(service);
    if (!implementation) {
        later([this, service] { emit onServiceFailed(service, QStringLiteral("暂不支持该服务")); });
        later(std::move(finished));
        return;
    }
    implementation->translate(
        text, _fromLanguage, _toLanguage,
        [this, service, text, finished = std::move(finished)](const ServiceReply& reply) {
            if (const QString reason = failureReason(reply); !reason.isEmpty()) {
                emit onServiceFailed(service, reason);
            } else {
                _storeResult(service, reply.answer);
                // Whole documents passed through the panel would bloat the history database.
                if (db() && reply.answer.size() <= kMaxStoredResultLength) {
                    TranslationItem item;
                    item.text = text;
                    item.result = reply.answer;
                    item.from = _fromLanguage;
                    item.to = _toLanguage;
                    item.service = service;
                    item.time = DateTime::now();
                    db()->translationItems().put(item);
                }
            }
            finished();
        });
}

void TranslatorController::_storeResult(const QString& service, const QString& result) {
    for (auto& [key, value] : _results) {
        if (key == service) {
            value = result;
            return;
        }
    }
    _results.append({service, result});
}

void TranslatorController::_updateStatus(TranslationStatus status) {
    later([this, status] { emit onStatusChanged(status); });
}
