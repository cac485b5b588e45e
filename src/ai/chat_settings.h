#pragma once

#include <QString>

#include <functional>

class QSettings;

// How the AI chat reaches its chat-completion service. The plain settings live at the top level
// of the program's preferences; the API key lives in the system keychain (entry "chatApiKey"),
// and a preference of that name is read only when the keychain has none.
struct ChatSettings {
    static inline const QString kBaseUrlKey = QStringLiteral("chatBaseUrl");
    static inline const QString kApiKeyKey = QStringLiteral("chatApiKey");
    static inline const QString kModelKey = QStringLiteral("chatModel");
    static inline const QString kMaxTokensKey = QStringLiteral("chatMaxTokens");
    static inline const QString kTemperatureKey = QStringLiteral("chatTemperature");
    static inline const QString kReplyTimeoutKey = QStringLiteral("chatReplyTimeout");
    static constexpr int kMaxReplyTimeoutSeconds = 3600;

    // No address of our own: the user names the service (e.g. "https://host/api/v1").
    QString baseUrl;
    QString apiKey;
    QString model = QStringLiteral("deepseek/deepseek-chat-v3-0324:free");
    int maxTokens = 1000;
    double temperature = 0.7;
    // The time a whole reply may take, however steadily the service keeps sending.
    int replyTimeoutSeconds = 120;

    // Everything but the key.
    static ChatSettings fromPreferences(const QSettings& prefs);
    void toPreferences(QSettings& prefs) const;

    bool operator==(const ChatSettings&) const = default;
};

// The settings from the preferences and the key from the keychain (or from memory, when the
// keychain could not take it); `done` is called from the event loop.
void readChatSettings(std::function<void(const ChatSettings&)> done);

// Writes the key to the keychain and the rest to the preferences; the key never goes to the
// preferences file, and once the keychain holds it an older "chatApiKey" preference is removed.
// `done` gets "" on success, else a short reason to show.
void saveChatSettings(const ChatSettings& settings, std::function<void(const QString& error)> done);
