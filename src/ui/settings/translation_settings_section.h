#pragma once

#include "translation/utils/translation_settings.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class SwitchButton;

// The "翻译" section of the settings screen: the enabled translation services and their order,
// the languages of the panel's menus, the default languages, automatic copy, the proxy and the
// credentials of the keyed services. Unlike the rest of the screen these settings take effect:
// they go to the translation module's settings as soon as they change, except credentials,
// which go to the system keychain only and show masked.
class TranslationSettingsSection : public QWidget {
    Q_OBJECT
public:
    explicit TranslationSettingsSection(QWidget* parent = nullptr);

    // The outcome line of a keyed service's credentials ("百度翻译 状态").
    QLabel* statusLabel(const QString& service) const { return _status.value(service); }

private:
    struct Credential {
        QString preference; // the name it is stored under ("baiduAppKey")
        QString label;      // what the field is called ("APP ID")
    };
    struct KeyedService {
        QString key;
        QList<Credential> credentials;
    };
    static const QList<KeyedService>& keyedServices();

    QWidget* _buildServices();
    QWidget* _buildLanguages();
    QWidget* _buildDefaults();
    QWidget* _buildAutoCopy();
    QWidget* _buildProxy();
    QWidget* _buildCredentials(const KeyedService& service);

    // The translation module's settings, or the defaults while none are loaded.
    static TranslationSettings _settings();
    // Changes them through the module, which writes them back.
    static void _change(const std::function<void(TranslationSettings&)>& change);
    void _saveServices();
    void _moveCurrentService(int step);
    void _saveLanguages();
    void _fillLanguageChoices();
    void _saveCredential(const QString& service, const QString& name, const QString& value);
    void _test(const QString& service);
    void _runTest(const QString& service);

    QListWidget* _services = nullptr;
    QListWidget* _languages = nullptr;
    QComboBox* _from = nullptr;
    QComboBox* _to = nullptr;
    QComboBox* _copyService = nullptr;
    QHash<QString, QLabel*> _status;
    QHash<QString, int> _pendingWrites;
    QHash<QString, bool> _testWaiting;
};
