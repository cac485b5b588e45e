/*
 * Builds the form for the chat service, fills it, stores it and tries the service out. The
 * constructor shows a default ChatSettings first and then starts a read, whose callback puts the
 * stored values in their place and emits loaded(). Saving and testing both read the form through
 * fieldValues(), so a test needs no save beforehand. Their outcomes go through _setStatus(), which
 * keeps the text and colour of the status line together and emits statusShown().
 */
#include "ui/settings/chat_settings_section.h"

#include "ai/chat_completion_client.h"
#include "ui/common/app_theme.h"
#include "ui/common/plain_label.h"
#include "ui/pdftools/form_style.h"
#include "ui/settings/section_list.h"
#include "ui/settings/section_title.h"
#include "utils/keychain.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Counted in QString units. The ellipsis comes on top, so a shortened reply takes 61.
constexpr int kMaxReplyExcerpt = 60;

// Hands the same pointer back, so a field can be created and named in one initialiser. The form
// rows later take their label text from this name.
template <typename Field> Field* named(Field* field, const QString& name) {
    field->setAccessibleName(name);
    return field;
}

} // namespace

ChatSettingsSection::ChatSettingsSection(QWidget* parent)
    : QWidget(parent)
    , _baseUrl(named(new QLineEdit(this), tr("接口地址")))
    , _model(named(new QLineEdit(this), tr("模型")))
    , _apiKey(named(new QLineEdit(this), tr("API 密钥")))
    , _maxTokens(named(new QSpinBox(this), tr("最大回复长度")))
    , _temperature(named(new QDoubleSpinBox(this), tr("温度")))
    , _replyTimeout(named(new QSpinBox(this), tr("回复时限")))
    , _test(FormStyle::outlinedButton(tr("测试连接"), this))
    , _save(FormStyle::filledButton(tr("保存"), this))
    , _status(new QLabel(this)) {
    _baseUrl->setPlaceholderText(QStringLiteral("https://example.com/api/v1"));
    _apiKey->setEchoMode(QLineEdit::Password);
    _apiKey->setPlaceholderText(tr("保存在系统钥匙串中"));
    _maxTokens->setRange(1, 1000000);
    _temperature->setRange(0.0, 2.0);
    _temperature->setSingleStep(0.1);
    _temperature->setDecimals(2);
    _replyTimeout->setRange(1, ChatSettings::kMaxReplyTimeoutSeconds);
    _replyTimeout->setSuffix(tr(" 秒"));
    _test->setAccessibleName(_test->text());
    _save->setAccessibleName(tr("保存 AI 助手设置"));
    _status->setWordWrap(true);
    _status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The colour is worked out from _statusOk at the moment the function runs, so _statusOk has to
    // be set before _restyleStatus() is called.
    _restyleStatus = followTextColor(_status, [this] {
        return _statusOk ? AppTheme::current().primary : AppTheme::current().error;
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(
        new SectionTitle(SectionList::shownTitle(kTitle),
                         tr("兼容 OpenAI 接口的对话服务；API 密钥只保存在系统钥匙串中"), this));
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft);
    form->setHorizontalSpacing(16);
    form->setVerticalSpacing(8);
    // The label and the name read out by a screen reader come from the same string and cannot
    // drift apart. The casts give the list one element type.
    for (QWidget* field :
         {static_cast<QWidget*>(_baseUrl), static_cast<QWidget*>(_model),
          static_cast<QWidget*>(_apiKey), static_cast<QWidget*>(_maxTokens),
          static_cast<QWidget*>(_temperature), static_cast<QWidget*>(_replyTimeout)}) {
        auto* label = FormStyle::label(field->accessibleName(), 14, this);
        label->setBuddy(field);
        form->addRow(label, field);
    }
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(_status, 1);
    buttons->addWidget(_test);
    buttons->addWidget(_save);
    layout->addLayout(buttons);

    connect(_save, &QPushButton::clicked, this, &ChatSettingsSection::_saveSettings);
    connect(_test, &QPushButton::clicked, this, &ChatSettingsSection::_testConnection);
    // Gives the fields valid contents until the callback below replaces them.
    _show(ChatSettings());
    // The pointer turns null when the section is destroyed, so a callback that comes after that
    // does nothing.
    QPointer<ChatSettingsSection> self(this);
    readChatSettings([self](const ChatSettings& settings) {
        if (!self)
            return;
        self->_show(settings);
        if (isSecretHeldInMemory(ChatSettings::kApiKeyKey))
            self->_setStatus(tr("API 密钥不在系统钥匙串中：%1").arg(secretHeldInMemoryNotice()),
                             false);
        Q_EMIT self->loaded();
    });
}

// The texts are trimmed because a pasted address or key often brings a space or line break along.
// The numbers need no check: the spin boxes keep them in range.
ChatSettings ChatSettingsSection::fieldValues() const {
    ChatSettings settings;
    settings.baseUrl = _baseUrl->text().trimmed();
    settings.model = _model->text().trimmed();
    settings.apiKey = _apiKey->text().trimmed();
    settings.maxTokens = _maxTokens->value();
    settings.temperature = _temperature->value();
    settings.replyTimeoutSeconds = _replyTimeout->value();
    return settings;
}

// The spin boxes fit what they are given to their range and decimals: a maxTokens of 0 appears as
// 1 and a temperature of 0.123 as 0.12. fieldValues() then returns the fitted numbers.
void ChatSettingsSection::_show(const ChatSettings& settings) {
    _baseUrl->setText(settings.baseUrl);
    _model->setText(settings.model);
    _apiKey->setText(settings.apiKey);
    _maxTokens->setValue(settings.maxTokens);
    _temperature->setValue(settings.temperature);
    _replyTimeout->setValue(settings.replyTimeoutSeconds);
}

void ChatSettingsSection::_saveSettings() {
    const ChatSettings settings = fieldValues();
    QString addressError;
    // An empty address may be saved. For others, an empty URL from completionsUrl() means the
    // address was refused, and nothing is stored.
    if (!settings.baseUrl.isEmpty() &&
        ChatCompletionClient::completionsUrl(settings.baseUrl, &addressError).isEmpty()) {
        _setStatus(addressError, false);
        return;
    }
    // Stays disabled until the callback, so two saves cannot overlap.
    _save->setEnabled(false);
    QPointer<ChatSettingsSection> self(this);
    saveChatSettings(settings, [self](const QString& error) {
        if (!self)
            return;
        self->_save->setEnabled(true);
        if (error.isEmpty())
            self->_setStatus(tr("已保存"), true);
        else if (isSecretHeldInMemory(ChatSettings::kApiKeyKey))
            self->_setStatus(tr("API 密钥未保存：%1；%2").arg(error, secretHeldInMemoryNotice()),
                             false);
        else
            self->_setStatus(tr("API 密钥未保存：%1").arg(error), false);
    });
}

// The client gets its settings when it is constructed, so each test replaces the previous client.
// Deleting a null _testClient on the first test does nothing.
void ChatSettingsSection::_testConnection() {
    delete _testClient;
    _testClient = new ChatCompletionClient(fieldValues(), this);
    _test->setEnabled(false);
    // Written straight to the label, as _setStatus() would emit statusShown() before there is an
    // outcome.
    _status->setText(tr("正在测试…"));
    ChatCompletion* completion =
        _testClient->complete({{QStringLiteral("user"), QStringLiteral("你好")}});
    connect(completion, &ChatCompletion::succeeded, this, [this](const QString& reply) {
        // Folds line breaks and runs of spaces into single spaces before the length is measured.
        QString excerpt = reply.simplified();
        if (excerpt.size() > kMaxReplyExcerpt)
            excerpt = excerpt.left(kMaxReplyExcerpt) + QStringLiteral("…");
        _test->setEnabled(true);
        _setStatus(tr("连接成功：%1").arg(excerpt), true);
    });
    connect(completion, &ChatCompletion::failed, this, [this](const QString& reason) {
        _test->setEnabled(true);
        _setStatus(tr("连接失败：%1").arg(reason), false);
    });
}

void ChatSettingsSection::_setStatus(const QString& text, bool ok) {
    _status->setText(text);
    _status->setAccessibleName(text);
    _statusOk = ok;
    _restyleStatus();
    // Emitted last, so a listener finds the new text and colour already in place.
    Q_EMIT statusShown();
}
