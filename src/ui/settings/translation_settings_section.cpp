/*
 * Builds the translation part of the settings, where each change is stored at once instead of
 * waiting for a save button. The controls are filled from the translator controller's settings,
 * and their signals write back through _change() or, for the service list, setEnabledServices().
 * Credentials take another path: they are read from and written to the keychain asynchronously,
 * and the outcome appears in a status label kept per service in _status. A connection test waits
 * until the pending writes of its service have finished, so that it runs after them.
 */
#include "ui/settings/translation_settings_section.h"

#include "translation/controllers/translator_controller.h"
#include "translation/global.h"
#include "translation/services/translation/translation_service.h"
#include "translation/utils/credentials.h"
#include "translation/utils/failure_reason.h"
#include "translation/utils/languages.h"
#include "translation/utils/service_map.h"
#include "ui/common/app_theme.h"
#include "ui/pdftools/form_style.h"
#include "ui/settings/section_title.h"
#include "ui/settings/setting_section.h"
#include "ui/settings/switch_button.h"
#include "utils/keychain.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Items keep the stored key under this role, because their text is a display name that may differ
// from it.
constexpr int kKeyRole = Qt::UserRole;

// A service missing from the map is shown by its key, so the result can be used as a label for
// unknown services too.
QString displayName(const QString& service) {
    for (const auto& [key, name] : translationServiceMap())
        if (key == service)
            return name;
    return service;
}

// Callers get the widget and reach the vertical layout through layout().
QWidget* column(QWidget* parent, int spacing) {
    auto* w = new QWidget(parent);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return w;
}

QListWidget* checkList(const QString& name, int height, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setAccessibleName(name);
    AppTheme::follow(list, [list] {
        list->setStyleSheet(QStringLiteral("QListWidget{background:%1;border:1px solid %2;"
                                           "border-radius:8px;padding:4px;font-size:14px;}")
                                .arg(AppTheme::current().surfaceContainerLowest.name(),
                                     AppTheme::current().outlineVariant.name()));
    });
    list->setFixedHeight(height);
    list->setMaximumWidth(420);
    return list;
}

// The keys come in row order, so the order of the list becomes the stored order. Hidden rows count
// as well, so a filter does not drop checked entries.
QStringList checkedKeys(const QListWidget* list) {
    QStringList keys;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            keys << list->item(i)->data(kKeyRole).toString();
    return keys;
}

QListWidgetItem* checkItem(const QString& text, const QString& key, bool checked) {
    auto* item = new QListWidgetItem(text);
    item->setData(kKeyRole, key);
    // Dropping onto an item is left out of the flags, so a dragged row lands between rows and does
    // not replace the one under it.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                   Qt::ItemIsDragEnabled);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

QComboBox* comboBox(const QString& name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setAccessibleName(name);
    box->setMinimumWidth(160);
    return box;
}

// The label of a control, also its accessible label: on Linux a combo box announces its current
// text as its name and its label through the labelled-by relation.
QLabel* fieldLabel(const QString& text, QWidget* control) {
    // The label gets the control's own parent, so the control must be created inside its box
    // before this call.
    QLabel* label = FormStyle::label(text, 14, control->parentWidget());
    label->setBuddy(control);
    return label;
}

} // namespace

// Lists the services that need credentials, with the fields each one asks for. The first string of
// a pair is the name under which the value is stored in the keychain and looked up among the
// legacy credentials, so changing it would lose track of values already saved. The second is the
// label, held in its source form because the list is built only once.
const QList<TranslationSettingsSection::KeyedService>& TranslationSettingsSection::keyedServices() {
    static const QList<KeyedService> services{
        {QStringLiteral("baidu"),
         {{QStringLiteral("baiduAppID"), QStringLiteral("APP ID")},
          {QStringLiteral("baiduAppKey"), QT_TR_NOOP("密钥")}}},
        {QStringLiteral("youdao"),
         {{QStringLiteral("youdaoAppID"), QT_TR_NOOP("应用 ID")},
          {QStringLiteral("youdaoAppKey"), QT_TR_NOOP("应用密钥")}}},
        {QStringLiteral("volcengine"),
         {{QStringLiteral("volcengineAccessKeyID"), QStringLiteral("Access Key ID")},
          {QStringLiteral("volcengineSecretAccessKey"), QStringLiteral("Secret Access Key")}}},
        {QStringLiteral("niutrans"),
         {{QStringLiteral("niutransApiKey"), QStringLiteral("API Key")}}},
        {QStringLiteral("caiyun"), {{QStringLiteral("caiyunToken"), QStringLiteral("Token")}}},
    };
    return services;
}

TranslationSettingsSection::TranslationSettingsSection(QWidget* parent)
    : QWidget(parent) {
    // The translation module reads its settings when it starts; it may not have started yet if
    // no reader has opened its panel.
    if (!prefs())
        init();

    // The controls are built only after the module has started, because the builders read their
    // initial values from its controller.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(
        new SectionTitle(tr("翻译设置"), tr("这些设置立即生效；密钥保存在系统钥匙串中"), this));
    layout->addWidget(new SettingSection(
        tr("翻译服务"), tr("勾选要使用的翻译服务，并排好结果的顺序"), _buildServices(), this));
    layout->addWidget(new SettingSection(tr("可选语言"), tr("翻译面板的语言菜单中列出的语言"),
                                         _buildLanguages(), this));
    layout->addWidget(new SettingSection(
        tr("默认语言"), tr("新打开的翻译面板使用的源语言和目标语言"), _buildDefaults(), this));
    layout->addWidget(new SettingSection(
        tr("自动复制"), tr("翻译完成后把一个服务的结果复制到剪贴板"), _buildAutoCopy(), this));
    layout->addWidget(
        new SettingSection(tr("代理"), tr("通过 HTTP 代理访问翻译服务"), _buildProxy(), this));
    for (const KeyedService& service : keyedServices())
        layout->addWidget(new SettingSection(displayName(service.key),
                                             tr("密钥保存在系统钥匙串中，不写入设置文件"),
                                             _buildCredentials(service), this));
}

QWidget* TranslationSettingsSection::_buildServices() {
    QWidget* box = column(this, 8);
    _services = checkList(tr("翻译服务"), 260, box);
    _services->setDragDropMode(QAbstractItemView::InternalMove);
    // Enabled services come first in their stored order, then the remaining ones in the order of
    // the service map, unchecked. Services without an implementation are left out, and a key
    // stored twice gets one row.
    const QStringList enabled = TranslatorController::_instance().enabledServices();
    QStringList ordered;
    for (const QString& key : enabled)
        if (TranslatorController::implements(key) && !ordered.contains(key))
            ordered << key;
    for (const auto& [key, name] : translationServiceMap())
        if (TranslatorController::implements(key) && !ordered.contains(key))
            ordered << key;
    for (const QString& key : ordered)
        _services->addItem(checkItem(displayName(key), key, enabled.contains(key)));
    connect(_services, &QListWidget::itemChanged, this, &TranslationSettingsSection::_saveServices);
    // Dragging a row changes no item, so itemChanged does not report it; the model's rowsMoved
    // does.
    connect(_services->model(), &QAbstractItemModel::rowsMoved, this,
            &TranslationSettingsSection::_saveServices);
    box->layout()->addWidget(_services);

    auto* buttons = new QHBoxLayout;
    for (const auto& [text, step] : {std::pair{tr("上移"), -1}, std::pair{tr("下移"), 1}}) {
        QPushButton* button = FormStyle::outlinedButton(text, box);
        connect(button, &QPushButton::clicked, this, [this, step] { _moveCurrentService(step); });
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    // addLayout() belongs to the box layout, not to the QLayout that layout() returns. The cast
    // holds because column() installs a QVBoxLayout.
    static_cast<QVBoxLayout*>(box->layout())->addLayout(buttons);
    return box;
}

// With three rows, moving row 2 down gives target 3 and stops. The row itself must be checked too:
// with nothing selected it is -1, and a step down would give the valid-looking target 0.
void TranslationSettingsSection::_moveCurrentService(int step) {
    const int row = _services->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= _services->count())
        return;
    // takeItem() hands the item to the caller and insertItem() gives it back to the list, so
    // nothing is to be deleted between them.
    QListWidgetItem* item = _services->takeItem(row);
    _services->insertItem(target, item);
    // The moved row stays current, so repeated clicks carry the same service further.
    _services->setCurrentRow(target);
    // Taking and inserting are a removal and an insertion for the model, not a move, so the
    // rowsMoved connection does not save this change.
    _saveServices();
}

// Returns a copy, with default values when the controller has no settings yet. Editing the copy
// stores nothing; changes go through _change().
TranslationSettings TranslationSettingsSection::_settings() {
    return TranslatorController::_instance().settings().value_or(TranslationSettings{});
}

// The callback receives the settings to edit and should touch only its own fields, so that the
// other choices keep their values. It is also called from a keychain callback after the widget may
// be gone, so it must not depend on an instance.
void TranslationSettingsSection::_change(const std::function<void(TranslationSettings&)>& change) {
    TranslatorController::_instance().changeSettings(change);
}

// Replaces the whole list of enabled services, which is why the keys without a row have to be
// added again below.
void TranslationSettingsSection::_saveServices() {
    QStringList services = checkedKeys(_services);
    // Keys this list does not offer (no implementation yet) stay enabled, behind the others.
    for (const QString& key : TranslatorController::_instance().enabledServices())
        if (!TranslatorController::implements(key) && !services.contains(key))
            services << key;
    TranslatorController::_instance().setEnabledServices(services);
}

QWidget* TranslationSettingsSection::_buildLanguages() {
    QWidget* box = column(this, 8);
    auto* filter = FormStyle::textField(tr("筛选语言"), QString(), box);
    filter->setAccessibleName(filter->placeholderText());
    filter->setMaximumWidth(420);
    box->layout()->addWidget(filter);
    _languages = checkList(tr("可选语言"), 220, box);
    const QStringList enabled = _settings().enabledLanguages;
    // Enabled languages lead in their stored order, and the others follow unchecked. A language
    // that is enabled but absent from allLanguageNames() still gets a row, so saving does not lose
    // it.
    QStringList ordered = enabled;
    for (const QString& name : allLanguageNames())
        if (!ordered.contains(name))
            ordered << name;
    for (const QString& name : ordered)
        _languages->addItem(checkItem(shownLanguageName(name), name, enabled.contains(name)));
    connect(_languages, &QListWidget::itemChanged, this,
            &TranslationSettingsSection::_saveLanguages);
    // The filter compares the displayed name, case-sensitively, and only hides rows. An empty
    // filter matches every name and shows them all again.
    connect(filter, &QLineEdit::textChanged, this, [this](const QString& text) {
        for (int i = 0; i < _languages->count(); ++i)
            _languages->item(i)->setHidden(!_languages->item(i)->text().contains(text.trimmed()));
    });
    box->layout()->addWidget(_languages);
    return box;
}

// The languages are stored before the two default-language boxes are refilled, because
// _fillLanguageChoices() reads its entries from the stored settings.
void TranslationSettingsSection::_saveLanguages() {
    _change([this](TranslationSettings& settings) {
        settings.enabledLanguages = checkedKeys(_languages);
    });
    _fillLanguageChoices();
}

QWidget* TranslationSettingsSection::_buildDefaults() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    _from = comboBox(tr("默认源语言"), box);
    _to = comboBox(tr("默认目标语言"), box);
    grid->addWidget(fieldLabel(_from->accessibleName(), _from), 0, 0);
    grid->addWidget(_from, 0, 1);
    grid->addWidget(fieldLabel(_to->accessibleName(), _to), 1, 0);
    grid->addWidget(_to, 1, 1);
    // The empty third column takes the spare width, so the labels and boxes stay together on the
    // left.
    grid->setColumnStretch(2, 1);
    _fillLanguageChoices();
    // The pointer to member lets one handler serve both boxes. activated comes only from the
    // user's choice, so refilling a box does not write to the settings.
    for (const auto& [combo, field] : {std::pair{_from, &TranslationSettings::fromLanguage},
                                       std::pair{_to, &TranslationSettings::toLanguage}})
        connect(combo, &QComboBox::activated, this, [this, combo, field] {
            _change([combo, field](TranslationSettings& settings) {
                settings.*field = combo->currentData().toString();
            });
        });
    return box;
}

void TranslationSettingsSection::_fillLanguageChoices() {
    const TranslationSettings settings = _settings();
    const QStringList& languages = settings.enabledLanguages;
    // Rebuilds one box without emitting signals. With two languages enabled and a stored target
    // that is neither of them, the box gets three entries and index 2 is selected.
    const auto fill = [](QComboBox* combo, const QStringList& entries, const QString& current) {
        QSignalBlocker block(combo);
        combo->clear();
        for (const QString& name : entries)
            combo->addItem(shownLanguageName(name), name);
        if (!entries.contains(current)) // the stored choice stays visible even when not listed
            combo->addItem(shownLanguageName(current), current);
        combo->setCurrentIndex(combo->findData(current));
    };
    // Automatic detection is offered only as a source; a target has to be a real language.
    fill(_from, QStringList{kAutoLanguage} + languages, settings.fromLanguage);
    fill(_to, languages, settings.toLanguage);
}

QWidget* TranslationSettingsSection::_buildAutoCopy() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    auto* toggle = new SwitchButton(tr("自动复制翻译结果"), box);
    // Set before the signal is connected, so showing the stored state does not write it back.
    toggle->setChecked(_settings().autoCopyResult);
    connect(toggle, &SwitchButton::toggled, this, [this](bool on) {
        _change([on](TranslationSettings& settings) { settings.autoCopyResult = on; });
    });
    grid->addWidget(fieldLabel(toggle->accessibleName(), toggle), 0, 0);
    grid->addWidget(toggle, 0, 1, Qt::AlignLeft);

    _copyService = comboBox(tr("自动复制的服务"), box);
    _copyService->addItem(tr("第一个翻译服务"), QString());
    for (const auto& [key, name] : translationServiceMap())
        if (TranslatorController::implements(key))
            _copyService->addItem(name, key);
    const QString chosen = _settings().autoCopyService.value_or(QString());
    // findData() gives -1 for a stored service that is not offered here; the maximum turns that
    // into 0, the entry for the first service.
    _copyService->setCurrentIndex(std::max(0, _copyService->findData(chosen)));
    connect(_copyService, &QComboBox::activated, this, [this] {
        const QString key = _copyService->currentData().toString();
        // No choice means the first card's service, which no stored service stands for.
        _change([&key](TranslationSettings& settings) {
            settings.autoCopyService = key.isEmpty() ? std::nullopt : std::optional(key);
        });
    });
    grid->addWidget(fieldLabel(_copyService->accessibleName(), _copyService), 1, 0);
    grid->addWidget(_copyService, 1, 1);
    grid->setColumnStretch(2, 1);
    return box;
}

QWidget* TranslationSettingsSection::_buildProxy() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    auto* toggle = new SwitchButton(tr("使用代理"), box);
    toggle->setChecked(_settings().proxy.enabled);
    connect(toggle, &SwitchButton::toggled, this, [this](bool on) {
        _change([on](TranslationSettings& settings) { settings.proxy.enabled = on; });
    });
    grid->addWidget(fieldLabel(toggle->accessibleName(), toggle), 0, 0);
    grid->addWidget(toggle, 0, 1, Qt::AlignLeft);
    auto* address = FormStyle::textField(QStringLiteral("127.0.0.1:7890"), QString(), box);
    address->setAccessibleName(tr("代理地址"));
    address->setMaximumWidth(260);
    address->setText(_settings().proxy.address);
    // Stored when the user presses Enter or leaves the field, so a half-typed address is not
    // written at every keystroke.
    connect(address, &QLineEdit::editingFinished, this, [this, address] {
        _change([address](TranslationSettings& settings) {
            settings.proxy.address = address->text().trimmed();
        });
    });
    grid->addWidget(fieldLabel(address->accessibleName(), address), 1, 0);
    grid->addWidget(address, 1, 1);
    grid->setColumnStretch(2, 1);
    return box;
}

// Builds the fields, test button and status label for one service. names and fields are filled in
// step, so the value read for names[i] belongs in fields[i].
QWidget* TranslationSettingsSection::_buildCredentials(const KeyedService& service) {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    const QString name = displayName(service.key);
    QStringList names;
    QList<QLineEdit*> fields;
    for (const Credential& credential : service.credentials) {
        // The labels are kept untranslated in the static list and translated here.
        const QString label = name + QLatin1Char(' ') + tr(credential.label.toUtf8().constData());
        auto* field = FormStyle::textField(tr("未设置"), QString(), box);
        field->setAccessibleName(label);
        field->setEchoMode(QLineEdit::Password);
        field->setMaximumWidth(320);
        field->setEnabled(false); // until the keychain has answered
        const QString preference = credential.preference;
        connect(field, &QLineEdit::editingFinished, this,
                [this, service = service.key, preference, field] {
                    // editingFinished comes on Enter and again when the field loses focus.
                    // Clearing the flag before saving makes that one write, and leaving an
                    // untouched field makes none.
                    if (field->isModified()) {
                        field->setModified(false);
                        _saveCredential(service, preference, field->text().trimmed());
                    }
                });
        // An empty grid layout already counts one row, so two credentials land in rows 1 and 2 and
        // the test button in row 3.
        const int row = grid->rowCount();
        grid->addWidget(fieldLabel(label, field), row, 0);
        grid->addWidget(field, row, 1);
        names << preference;
        fields << field;
    }
    auto* test = FormStyle::outlinedButton(tr("测试"), box);
    test->setAccessibleName(tr("测试 %1").arg(name));
    connect(test, &QPushButton::clicked, this, [this, key = service.key] { _test(key); });
    auto* status = FormStyle::label(QString(), 13, FormStyle::mutedColor, box);
    status->setTextFormat(Qt::PlainText);
    status->setWordWrap(true);
    status->setAccessibleName(tr("%1 测试结果").arg(name));
    // _saveCredential() and _runTest() look the label up by service key and use it without a
    // check, so it has to be registered here.
    _status.insert(service.key, status);
    // Shown masked: the stored values fill the fields so that the user sees one is set.
    QPointer<QLabel> alive(status);
    readCredentials(
        names, _settings().legacyCredentials, [alive, fields, names](const QStringList& values) {
            // The reply may arrive after the screen has closed. The fields share the label's
            // parent box, so the label stands for them as well.
            if (!alive)
                return;
            for (int i = 0; i < fields.size(); ++i) {
                // setText() also resets the modified flag, so a loaded value is not written back
                // when the user merely passes through the field. A missing value leaves the field
                // empty.
                fields[i]->setText(values.value(i));
                fields[i]->setEnabled(true);
            }
            if (std::any_of(names.cbegin(), names.cend(), isSecretHeldInMemory))
                alive->setText(tr("密钥不在系统钥匙串中：%1").arg(secretHeldInMemoryNotice()));
        });

    auto* row = new QHBoxLayout;
    row->addWidget(test);
    row->addWidget(status, 1);
    grid->addLayout(row, grid->rowCount(), 0, 1, 3);
    grid->setColumnStretch(2, 1);
    return box;
}

// Stores one credential and reports the outcome in the service's status label. The reply may
// outlive the widget, so the callback holds a guarded pointer and copies of the names.
void TranslationSettingsSection::_saveCredential(const QString& service, const QString& name,
                                                 const QString& value) {
    // Counted before the write starts, so that even an immediate reply finds its own write in the
    // count.
    ++_pendingWrites[service];
    QPointer<TranslationSettingsSection> self(this);
    writeSecret(name, value, [self, service, name](const QString& error) {
        // Once the keychain holds it, a plain copy from an older version goes, even if the
        // screen has closed meanwhile.
        if (error.isEmpty())
            _change([&name](TranslationSettings& settings) {
                // Runs only after a write without error; on failure the legacy copy is kept.
                settings.legacyCredentials.remove(name);
            });
        if (!self)
            return;
        QLabel* status = self->_status.value(service);
        if (error.isEmpty())
            status->setText(tr("已保存到系统钥匙串"));
        else if (isSecretHeldInMemory(name))
            status->setText(
                tr("无法保存到系统钥匙串：%1；%2").arg(error, secretHeldInMemoryNotice()));
        else
            status->setText(tr("无法保存到系统钥匙串：%1").arg(error));
        // The count drops after failed writes too, so a waiting test is not held up by an error.
        // With two writes pending the first reply leaves 1 and the waiting mark untouched; the
        // second reaches 0, and take() removes the mark so the test starts once.
        if (--self->_pendingWrites[service] == 0 && self->_testWaiting.take(service))
            self->_runTest(service);
    });
}

// Leaving an edited field starts a write, so a click on the test button can arrive while that
// write is still under way. The mark is a flag, not a count: several clicks during the wait lead
// to one test.
void TranslationSettingsSection::_test(const QString& service) {
    // A key typed just before is tested once it is stored.
    if (_pendingWrites.value(service) > 0)
        _testWaiting.insert(service, true);
    else
        _runTest(service);
}

void TranslationSettingsSection::_runTest(const QString& service) {
    QLabel* status = _status.value(service);
    status->setText(tr("正在测试…"));
    // The service is created for this test from the settings as they are now, so a proxy changed a
    // moment ago is included.
    const auto implementation = TranslatorController::createService(service, _settings());
    QPointer<QLabel> alive(status);
    // Translates a fixed English word into Chinese; the status label then shows either the answer
    // or the reason for the failure.
    implementation->translate(
        QStringLiteral("hello"), QStringLiteral("英语"), QStringLiteral("中文"),
        [alive](const ServiceReply& reply) {
            // Closing the screen deletes the label while the request may still be running; the
            // late reply is then dropped.
            if (!alive)
                return;
            alive->setText(isTranslation(reply) ? tr("测试成功：%1").arg(reply.answer)
                                                : tr("测试失败：%1").arg(failureReason(reply)));
        });
}
