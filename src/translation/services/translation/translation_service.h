#pragma once

#include "translation/utils/init_client.h"
#include "translation/utils/translation_settings.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Display name (as the panel shows it, "自动" for detection) to the service's own code, in the
// order the service lists them.
using LanguageTable = std::vector<std::pair<QString, QString>>;

// What one call of a service ends with: an answer, or an error raised on the way (transport,
// status, reply shape). An answer that is empty or starts with "error:" is a failure as well.
struct ServiceReply {
    QString answer;
    QString error;
};
using ServiceCallback = std::function<void(const ServiceReply&)>;

// failureReason() translates the reason after "error:".
inline const QString kUnsupportedLanguage =
    QStringLiteral("error:") +
    QString::fromUtf8(QT_TRANSLATE_NOOP("FailureReason", "不支持的语言"));

std::optional<QString> lookupLanguage(const LanguageTable& table, const QString& name);

// One online translation service, set up by the settings it is made with (proxy, host overrides,
// older credentials). Each call is independent: it makes its own client and keeps nothing once
// `done` has been called. `done` is always called once, from the event loop.
class TranslationService : public std::enable_shared_from_this<TranslationService> {
public:
    explicit TranslationService(TranslationSettings settings)
        : _settings(std::move(settings)) {}
    virtual ~TranslationService() = default;

    virtual const LanguageTable& languages() const = 0;

    // Answers kUnsupportedLanguage, without a request, when `from` or `to` is not in the table.
    void translate(const QString& text, const QString& from, const QString& to,
                   ServiceCallback done);

protected:
    using Extractor = std::function<QString(const nlohmann::json& reply)>;

    virtual void _translate(const QString& text, const QString& source, const QString& target,
                            ServiceCallback done) = 0;

    // Sends one request and answers what `extract` reads from the JSON reply; a reply that is
    // not JSON or lacks what `extract` looks for (a throw from nlohmann::json) is an error.
    static void _sendForJson(const std::shared_ptr<HttpClient>& client, const HttpRequest& request,
                             Extractor extract, ServiceCallback done);
    // An answer delivered from the event loop, as every answer is.
    static void _answerLater(ServiceCallback done, ServiceReply reply);

    // A client through the configured proxy.
    std::shared_ptr<HttpClient> _client() const;
    // The base URL of the endpoint `name` (see serviceEndpoint).
    QUrl _endpoint(const QString& name) const;
    // The credentials of `names` (see readCredentials).
    void _readCredentials(const QStringList& names,
                          std::function<void(const QStringList&)> done) const;

private:
    const TranslationSettings _settings;
};

// Helpers for reading replies; both throw nlohmann::json errors on another shape.
QString jsonString(const nlohmann::json& value);
// The string `field` of every element of `list`, concatenated.
QString joinField(const nlohmann::json& list, const char* field);
// The strings of `list`, concatenated.
QString joinStrings(const nlohmann::json& list);

// The current time in whole milliseconds since the epoch, in decimal.
QString currentMillisText();
