/*
 * Holds the two languages, the service order and one output per service card, in step with the
 * shared TranslatorController. Changes to languages or order update the local copy first and are
 * then passed to the controller. Its signals come back through _onStatus(), _onResults() and
 * _onFailure(), which write through _setOutput(), so a card is announced only when its output
 * differs. The input document is the controller's own.
 */
#include "translation/pages/translation_page_model.h"

#include "translation/utils/languages.h"
#include "translation/utils/service_map.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTextDocument>

namespace {

bool inRegistry(const QString& service) {
    for (const auto& [key, name] : translationServiceMap())
        if (key == service)
            return true;
    return false;
}

} // namespace

TranslationPageModel::TranslationPageModel(QObject* parent)
    : QObject(parent)
    , _controller(TranslatorController::_instance())
    , _fromLanguage(_settings().fromLanguage)
    , _toLanguage(_settings().toLanguage) {
    _controller.setFromLanguage(_fromLanguage);
    _controller.setToLanguage(_toLanguage);
    // Drops repeats and services missing from the registry, keeping the first place of each: a, b,
    // a, x with x unregistered becomes a, b.
    for (const QString& service : _controller.enabledServices())
        if (inRegistry(service) && !_enabledTranslationServices.contains(service))
            _enabledTranslationServices << service;
    // A run the reader started just before this panel opened fills it all the same.
    if (_controller.isTranslating())
        _onStatus(TranslationStatus::translating);
    connect(&_controller, &TranslatorController::onStatusChanged, this,
            &TranslationPageModel::_onStatus);
    connect(&_controller, &TranslatorController::onResultsChanged, this,
            &TranslationPageModel::_onResults);
    connect(&_controller, &TranslatorController::onServiceFailed, this,
            &TranslationPageModel::_onFailure);
}

QTextDocument* TranslationPageModel::input() const {
    return _controller.inputController();
}

void TranslationPageModel::setFromLanguage(const QString& language) {
    _fromLanguage = language;
    _controller.setFromLanguage(language);
    Q_EMIT languagesChanged();
}

void TranslationPageModel::setToLanguage(const QString& language) {
    _toLanguage = language;
    _controller.setToLanguage(language);
    Q_EMIT languagesChanged();
}

QStringList TranslationPageModel::sourceLanguages() const {
    return QStringList{kAutoLanguage} + targetLanguages();
}

QStringList TranslationPageModel::targetLanguages() const {
    return _settings().enabledLanguages;
}

TranslationSettings TranslationPageModel::_settings() const {
    return _controller.settings().value_or(TranslationSettings{});
}

QString TranslationPageModel::result(const QString& service) const {
    for (const auto& [key, text] : _results)
        if (key == service)
            return text;
    return {};
}

// The count is read before the start, so the run begun here may raise it by one: after 4, a count
// of 5 still copies, but 6 means a newer run has begun. The callback's argument is unused; the
// text comes from _results, so _onResults() must have run by then.
void TranslationPageModel::translate() {
    const int runsBefore = _controller.runCount();
    // The callback may outlive this object; the guard is null then.
    QPointer<TranslationPageModel> self(this);
    _controller.translate([self, runsBefore](const TranslationResults&) {
        // A run that a newer one (from this panel or the reader) replaced copies nothing.
        if (self && self->_controller.runCount() <= runsBefore + 1)
            self->_autoCopyTranslationsResultFunc();
    });
}

void TranslationPageModel::_swapLanguageFunc() {
    // kAutoLanguage is offered as a source only, so it must not become the target.
    if (_fromLanguage == kAutoLanguage)
        return;
    std::swap(_fromLanguage, _toLanguage);
    // Calls the controller directly instead of the two setters, so languagesChanged() goes out
    // once, with both languages in place.
    _controller.setFromLanguage(_fromLanguage);
    _controller.setToLanguage(_toLanguage);
    Q_EMIT languagesChanged();
}

// `to` names the gap to drop into, from 0 to count, while move() wants the final index; taking the
// entry out shifts later gaps down by one. With A, B, C, moving 0 to gap 2 becomes move(0, 1) and
// gives B, A, C; gap 1 becomes 0 and changes nothing.
void TranslationPageModel::moveService(int from, int to) {
    const int count = int(_enabledTranslationServices.size());
    if (from < 0 || from >= count || to < 0 || to > count)
        return;
    if (from < to)
        --to;
    if (from == to)
        return;
    _enabledTranslationServices.move(from, to);
    _controller.setEnabledServices(_enabledTranslationServices);
    Q_EMIT servicesChanged();
}

void TranslationPageModel::_copyResultFunc(const QString& service) {
    const QString text = result(service);
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void TranslationPageModel::paste() {
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    if (clipboard && clipboard->hasText())
        input()->setPlainText(clipboard->text());
}

void TranslationPageModel::clear() {
    input()->clear();
}

// A configured autoCopyService wins over the first card, whose place moveService() can change. A
// service without a result leaves the clipboard alone, as _copyResultFunc() skips empty text.
void TranslationPageModel::_autoCopyTranslationsResultFunc() {
    const auto& settings = _controller.settings();
    if (!settings || !settings->autoCopyResult)
        return;
    QString service;
    if (settings->autoCopyService)
        service = *settings->autoCopyService;
    else if (!_enabledTranslationServices.isEmpty())
        service = _enabledTranslationServices.first();
    else
        return;
    _copyResultFunc(service);
}

void TranslationPageModel::_setOutput(const QString& service, CardOutput output) {
    if (_outputs.value(service) == output)
        return;
    _outputs.insert(service, std::move(output));
    Q_EMIT outputChanged(service);
}

// A start puts all cards back to loading. An error touches only cards still loading, so a result
// or failure that has already arrived stays; other statuses change nothing here.
void TranslationPageModel::_onStatus(TranslationStatus status) {
    if (status == TranslationStatus::translating) {
        for (const QString& service : _enabledTranslationServices)
            _setOutput(service, {CardOutput::Kind::loading, {}});
    } else if (status == TranslationStatus::error) {
        // The run ended without reaching these services (the preferences were not readable).
        for (const QString& service : _enabledTranslationServices)
            if (_outputs.value(service).kind == CardOutput::Kind::loading)
                _setOutput(service,
                           {CardOutput::Kind::failure, tr("翻译失败：%1").arg(tr("未能开始"))});
    }
}

// _results keeps services without a card too, so result() and the automatic copy can still find
// them.
void TranslationPageModel::_onResults(const TranslationResults& results) {
    _results = results;
    for (const auto& [service, text] : results)
        if (_enabledTranslationServices.contains(service))
            _setOutput(service, {CardOutput::Kind::result, text});
}

void TranslationPageModel::_onFailure(const QString& service, const QString& reason) {
    if (_enabledTranslationServices.contains(service))
        _setOutput(service, {CardOutput::Kind::failure, tr("翻译失败：%1").arg(reason)});
}
