/*
 * Moves the chat settings between the preferences, the keychain and ChatSettings. The plain values
 * are checked as they are read, while the API key travels separately through callbacks and joins
 * the rest just before the caller's done runs.
 */
#include "ai/chat_settings.h"

#include "utils/keychain.h"
#include "utils/preferences.h"

// A missing, unreadable or out-of-range number keeps the member's default: a stored timeout of
// 3601 leaves 120, and a temperature of 2.5 leaves 0.7. A model stored as an empty text stays
// empty, since its default covers only a missing entry.
ChatSettings ChatSettings::fromPreferences(const QSettings& prefs) {
    ChatSettings settings;
    settings.baseUrl = prefs.value(kBaseUrlKey).toString().trimmed();
    settings.model = prefs.value(kModelKey, settings.model).toString().trimmed();
    bool ok = false;
    const int maxTokens = prefs.value(kMaxTokensKey).toInt(&ok);
    if (ok && maxTokens > 0)
        settings.maxTokens = maxTokens;
    const double temperature = prefs.value(kTemperatureKey).toDouble(&ok);
    if (ok && temperature >= 0 && temperature <= 2)
        settings.temperature = temperature;
    const int timeout = prefs.value(kReplyTimeoutKey).toInt(&ok);
    if (ok && timeout > 0 && timeout <= kMaxReplyTimeoutSeconds)
        settings.replyTimeoutSeconds = timeout;
    return settings;
}

void ChatSettings::toPreferences(QSettings& prefs) const {
    prefs.setValue(kBaseUrlKey, baseUrl.trimmed());
    prefs.setValue(kModelKey, model.trimmed());
    prefs.setValue(kMaxTokensKey, maxTokens);
    prefs.setValue(kTemperatureKey, temperature);
    prefs.setValue(kReplyTimeoutKey, replyTimeoutSeconds);
}

void readChatSettings(std::function<void(const ChatSettings&)> done) {
    readSecrets(
        {ChatSettings::kApiKeyKey},
        [](const QString& name) { return openPreferences()->value(name).toString(); },
        [done = std::move(done)](const QStringList& values) {
            // The preferences are read when the key arrives, not when it was asked for, so changes
            // made in between are included.
            ChatSettings settings = ChatSettings::fromPreferences(*openPreferences());
            settings.apiKey = values.value(0);
            done(settings);
        });
}

void saveChatSettings(const ChatSettings& settings,
                      std::function<void(const QString& error)> done) {
    // Written before the keychain is tried, so these values are kept even if storing the key
    // fails.
    settings.toPreferences(*openPreferences());
    writeSecret(ChatSettings::kApiKeyKey, settings.apiKey.trimmed(),
                [done = std::move(done)](const QString& error) {
                    // The key in the clear stays only as long as the keychain cannot take over.
                    if (error.isEmpty())
                        openPreferences()->remove(ChatSettings::kApiKeyKey);
                    done(error);
                });
}
