#pragma once

#include "ai/chat_settings.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class ChatCompletionClient;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The "AI 助手" section of the settings screen: the chat service's address, model, API key,
// reply length, temperature and reply time-out. Unlike the rest of the screen it stores what it
// edits: "保存" writes the key to the system keychain and the rest to the preferences; a key the
// keychain cannot take is used for this run only, and the status line says so. "测试连接" asks
// the service a one-word question with the values as they stand in the fields.
class ChatSettingsSection : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle =
        QString::fromUtf8(QT_TRANSLATE_NOOP("SectionList", "AI 助手"));

    explicit ChatSettingsSection(QWidget* parent = nullptr);

    // The settings as the fields hold them.
    ChatSettings fieldValues() const;

    QLineEdit* baseUrlField() const { return _baseUrl; }
    QLineEdit* modelField() const { return _model; }
    QLineEdit* apiKeyField() const { return _apiKey; }
    QSpinBox* maxTokensField() const { return _maxTokens; }
    QDoubleSpinBox* temperatureField() const { return _temperature; }
    QSpinBox* replyTimeoutField() const { return _replyTimeout; }
    QPushButton* saveButton() const { return _save; }
    QPushButton* testButton() const { return _test; }
    // The outcome of the last save or connection test.
    QLabel* statusLabel() const { return _status; }

Q_SIGNALS:
    // The stored settings were loaded into the fields.
    void loaded();
    // A save or a connection test ended; the outcome is in the status line.
    void statusShown();

private:
    void _show(const ChatSettings& settings);
    void _saveSettings();
    void _testConnection();
    void _setStatus(const QString& text, bool ok);

    QLineEdit* _baseUrl;
    QLineEdit* _model;
    QLineEdit* _apiKey;
    QSpinBox* _maxTokens;
    QDoubleSpinBox* _temperature;
    QSpinBox* _replyTimeout;
    QPushButton* _test;
    QPushButton* _save;
    QLabel* _status;
    bool _statusOk = true;
    std::function<void()> _restyleStatus;
    QPointer<ChatCompletionClient> _testClient;
};
