#pragma once

#include "translation/controllers/translator_controller.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QTextDocument;

// What a result card shows: nothing yet, the loading placeholder, the service's answer, or why
// it has none ("翻译失败：" and the reason).
struct CardOutput {
    enum class Kind { none, loading, result, failure };
    Kind kind = Kind::none;
    QString text;

    bool operator==(const CardOutput&) const = default;
};

// The state of one translation panel over the shared controller: its languages, its cards in
// order and what each card shows. It lives as long as its panel; the input text belongs to the
// controller and outlives it. UI thread only.
class TranslationPageModel : public QObject {
    Q_OBJECT
public:
    explicit TranslationPageModel(QObject* parent = nullptr);

    QTextDocument* input() const;
    const QString& fromLanguage() const { return _fromLanguage; }
    const QString& toLanguage() const { return _toLanguage; }
    // The choice lives in this panel and the controller; it is not stored.
    void setFromLanguage(const QString& language);
    void setToLanguage(const QString& language);
    // The menus' entries: "自动" and the enabled languages, and the enabled languages.
    QStringList sourceLanguages() const;
    QStringList targetLanguages() const;

    // The cards' service keys in order (keys outside the registry have no card).
    const QStringList& services() const { return _enabledTranslationServices; }
    CardOutput output(const QString& service) const { return _outputs.value(service); }
    // The last results the controller announced; the copy buttons copy from here.
    QString result(const QString& service) const;

    // Runs the controller's translation, then copies a result if the preferences ask for it.
    void translate();
    // Exchanges the languages; nothing while the source is "自动".
    void _swapLanguageFunc();
    // Moves the card at `from` to be dropped at `to` (positions before the move), and saves
    // the new order for the next run.
    void moveService(int from, int to);
    // Puts the service's last result on the clipboard; nothing when there is none.
    void _copyResultFunc(const QString& service);
    // Replaces the input with the clipboard's text, if it holds any.
    void paste();
    void clear();

Q_SIGNALS:
    void languagesChanged();
    void servicesChanged();
    void outputChanged(const QString& service);

private:
    // The controller's settings, or the defaults while none are loaded.
    TranslationSettings _settings() const;
    void _autoCopyTranslationsResultFunc();
    void _setOutput(const QString& service, CardOutput output);
    void _onStatus(TranslationStatus status);
    void _onResults(const TranslationResults& results);
    void _onFailure(const QString& service, const QString& reason);

    TranslatorController& _controller;
    QString _fromLanguage;
    QString _toLanguage;
    QStringList _enabledTranslationServices;
    QHash<QString, CardOutput> _outputs;
    TranslationResults _results;
};
