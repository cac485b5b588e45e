/*
 * Holds the steps the services share: translate() maps display names to codes and calls the
 * subclass's _translate(), which builds a request and usually ends in _sendForJson(). That sends
 * it, parses the body and lets the subclass's extractor pick the answer. Settings are read only
 * through _client(), _endpoint() and _readCredentials().
 */
#include "translation/services/translation/translation_service.h"

#include "translation/utils/credentials.h"
#include "translation/utils/service_endpoints.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

// A linear search; should a name occur twice, the first entry wins.
std::optional<QString> lookupLanguage(const LanguageTable& table, const QString& name) {
    for (const auto& [key, code] : table)
        if (key == name)
            return code;
    return std::nullopt;
}

void TranslationService::translate(const QString& text, const QString& from, const QString& to,
                                   ServiceCallback done) {
    const auto source = lookupLanguage(languages(), from);
    const auto target = lookupLanguage(languages(), to);
    if (!source || !target) {
        // The text goes into `answer`, not `error`; its `error:` prefix marks the failure.
        _answerLater(std::move(done), ServiceReply{kUnsupportedLanguage, {}});
        return;
    }
    // The service stays alive until its answer is in.
    _translate(text, *source, *target,
               [self = shared_from_this(), done = std::move(done)](const ServiceReply& reply) {
                   done(reply);
               });
}

void TranslationService::_sendForJson(const std::shared_ptr<HttpClient>& client,
                                      const HttpRequest& request, Extractor extract,
                                      ServiceCallback done) {
    // The callback holds the client, which would otherwise lose its last owner when the calling
    // method returns.
    client->send(request, [client, extract = std::move(extract),
                           done = std::move(done)](const HttpResponse& response) {
        if (!response.error.isEmpty()) {
            done({{}, response.error});
            return;
        }
        // The final `false` turns parse exceptions off; bad input comes back as a discarded value,
        // tested next.
        const auto json =
            nlohmann::json::parse(response.body.constData(),
                                  response.body.constData() + response.body.size(), nullptr, false);
        if (json.is_discarded()) {
            done({{}, QStringLiteral("the reply is not JSON")});
            return;
        }
        // Declared outside the try so that `done` runs after it; a JSON exception thrown by `done`
        // is not mistaken for a malformed reply.
        QString answer;
        try {
            answer = extract(json);
        } catch (const nlohmann::json::exception&) {
            done({{}, QStringLiteral("the reply has an unexpected shape")});
            return;
        }
        done({answer, {}});
    });
}

void TranslationService::_answerLater(ServiceCallback done, ServiceReply reply) {
    // A zero timer fires on the next pass of the event loop, so translate() returns before `done`
    // runs.
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [done = std::move(done), reply = std::move(reply)] { done(reply); });
}

std::shared_ptr<HttpClient> TranslationService::_client() const {
    return initClient(_settings.proxy);
}

QUrl TranslationService::_endpoint(const QString& name) const {
    return serviceEndpoint(name, _settings.serviceHosts);
}

void TranslationService::_readCredentials(const QStringList& names,
                                          std::function<void(const QStringList&)> done) const {
    readCredentials(names, _settings.legacyCredentials, std::move(done));
}

QString jsonString(const nlohmann::json& value) {
    // Throws for anything but a JSON string, null and numbers included.
    return QString::fromStdString(value.get<std::string>());
}

QString joinField(const nlohmann::json& list, const char* field) {
    QString joined;
    // Converting to array_t throws unless `list` is an array; looping over the value directly
    // would accept an object or null.
    for (const auto& element : list.get<nlohmann::json::array_t>())
        joined += jsonString(element.at(field));
    return joined;
}

QString joinStrings(const nlohmann::json& list) {
    QString joined;
    for (const auto& element : list.get<nlohmann::json::array_t>())
        joined += jsonString(element);
    return joined;
}

QString currentMillisText() {
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}
