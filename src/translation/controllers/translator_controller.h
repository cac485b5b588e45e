#pragma once

#include "translation/utils/translation_settings.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTextDocument>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class TranslationService;

// The state of a translation run as a whole.
enum class TranslationStatus { translating, success, error };
// "TranslationStatus." followed by the value's name.
QString toString(TranslationStatus status);

// Service key to result text, in the order the results arrived.
using TranslationResults = QList<std::pair<QString, QString>>;
using ResultsCallback = std::function<void(const TranslationResults&)>;

// The one object that runs translations: it holds the input text, the languages and the
// translation settings, sends the text to every enabled service at once, records each successful
// answer in the history as it arrives and announces the run's status and results. The signals are
// delivered from the event loop after the step that caused them has returned. UI thread only.
class TranslatorController : public QObject {
    Q_OBJECT
public:
    static TranslatorController& _instance();

    // The input text; the panel's input box edits this very document.
    QTextDocument* inputController() { return &_input; }

    // Where a change of the settings is kept: it gets the settings before and after.
    using SettingsWriter =
        std::function<void(const TranslationSettings& before, const TranslationSettings& after)>;
    // Handed in by the bootstrap: the settings it read and where changes go.
    void loadSettings(TranslationSettings settings, SettingsWriter writer);
    // None until the bootstrap has handed them in.
    const std::optional<TranslationSettings>& settings() const { return _settings; }
    // The one way to change the settings: `change` edits a copy, which the next run uses and the
    // writer keeps. Nothing while the settings are not loaded.
    void changeSettings(const std::function<void(TranslationSettings&)>& change);

    // The enabled service keys in display order; empty while the settings are not loaded.
    QStringList enabledServices() const;
    void setEnabledServices(const QStringList& services);

    QString fromLanguage() const { return _fromLanguage; }
    void setFromLanguage(const QString& language) { _fromLanguage = language; }
    QString toLanguage() const { return _toLanguage; }
    void setToLanguage(const QString& language) { _toLanguage = language; }

    // The results of the current or last run.
    TranslationResults results() const { return _results; }
    // How many runs have started; a caller can tell from it whether a newer run replaced its own.
    int runCount() const { return _runCount; }
    // Whether the latest run is still waiting for services.
    bool isTranslating() const { return _translating; }

    // Longer results are shown but not recorded in the history.
    static constexpr qsizetype kMaxStoredResultLength = 100000;

    // Translates the input text with every enabled service; `done` gets the results once all
    // have ended (at once, with nothing, when the input is empty). A run without a single result
    // ends in `error`. A run that a newer one has replaced ends silently: its answers reach
    // neither the newer run's results nor the listeners, only its own `done` and the history.
    void translate(ResultsCallback done = {});
    // The same with the given services instead of the enabled ones.
    void translateWith(const QStringList& services, ResultsCallback done = {});
    // Puts a text selected in the reader into the input and translates it; an empty text
    // changes nothing and answers no results.
    void setSelectedTextFromPdfReader(const QString& text, ResultsCallback done = {});

    // The implementation behind a service key, set up by `settings`; null for keys without one.
    static std::shared_ptr<TranslationService> createService(const QString& key,
                                                             const TranslationSettings& settings);
    static bool implements(const QString& key);

Q_SIGNALS:
    void onStatusChanged(TranslationStatus status);
    void onResultsChanged(const TranslationResults& results);
    // A service of the current run ended without a result; `reason` is short and shown as is
    // ("HTTP 401", "超时", "不支持的语言").
    void onServiceFailed(const QString& service, const QString& reason);

private:
    TranslatorController();

    void _run(const std::optional<QStringList>& services, ResultsCallback done);
    struct Run;
    void _translateWithService(const std::shared_ptr<Run>& run, const QString& service);
    void _finishService(const std::shared_ptr<Run>& run);
    void _updateStatus(TranslationStatus status);

    std::optional<TranslationSettings> _settings;
    SettingsWriter _writeSettings;
    QTextDocument _input;
    QString _fromLanguage = QStringLiteral("自动");
    QString _toLanguage = QStringLiteral("中文");
    TranslationResults _results;
    int _runCount = 0;
    bool _translating = false;
};
