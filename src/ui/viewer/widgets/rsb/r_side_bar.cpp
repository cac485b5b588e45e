/*
 * Shows the one panel that the side model chooses. The model's changed signal runs _refresh, which
 * compares the chosen index with the one last built and replaces the content only when they
 * differ. askAi also goes by way of the model instead of building a chat itself.
 */
#include "ui/viewer/widgets/rsb/r_side_bar.h"

#include "ui/common/app_theme.h"
#include "ui/common/edge_line.h"
#include "ui/settings/chat_settings_section.h"
#include "ui/settings/settings_screen.h"
#include "ui/translation/views/translator_view.h"
#include "ui/viewer/vm/side_view_model.h"
#include "ui/viewer/widgets/rsb/ai_chat_view.h"

#include <QPainter>
#include <QVBoxLayout>

RSideBar::RSideBar(SideViewModel* side, QWidget* parent)
    : QWidget(parent)
    , _side(side) {
    setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 0, 0, 0); // clear of the hairline on the left
    connect(_side, &SideViewModel::changed, this, &RSideBar::_refresh);
    _refresh();
}

void RSideBar::setCoveredEdge(int pixels) {
    setFixedWidth(kWidth + pixels);
    // With 37 pixels covered the widget is 287 wide and its right margin 37, so the content keeps
    // its 249.
    layout()->setContentsMargins(1, 0, pixels, 0);
}

QWidget* RSideBar::_makePanel(int index) {
    switch (index) {
    case SideViewModel::kTranslationPanel:
        return new TranslatorView(this);
    case SideViewModel::kChatPanel: {
        auto* chat =
            new AiChatView(QStringLiteral("user123"), QStringLiteral("ai_assistant"), this);
        // Handed over as it stands now; a source set on the side bar later reaches only a chat
        // built after that.
        chat->setDocumentTextSource(_documentText);
        connect(chat, &AiChatView::settingsRequested, this,
                [] { SettingsScreen::open(ChatSettingsSection::kTitle); });
        return chat;
    }
    default:
        return nullptr;
    }
}

void RSideBar::askAi(const QString& text) {
    if (!_side->rightPanelVisible() || _side->rightPanelIndex() != SideViewModel::kChatPanel)
        _side->toggleROutline(SideViewModel::kChatPanel);
    // Looked up after the toggle, since a _refresh in between replaces _panel. The cast gives null
    // for any other panel or none, and then nothing is quoted.
    if (auto* chat = qobject_cast<AiChatView*>(_panel))
        chat->askAboutText(text);
}

void RSideBar::_refresh() {
    const bool visible = _side->rightPanelVisible();
    setVisible(visible);
    const int index = visible ? _side->rightPanelIndex() : -1;
    // A change that leaves the index alone must not rebuild the panel, or an open conversation
    // would be lost.
    if (index == _panelIndex)
        return;
    // Deleting the widget also takes it out of the layout. An index of -1 then makes _makePanel
    // answer null.
    delete _panel;
    _panelIndex = index;
    _panel = _makePanel(index);
    if (_panel)
        layout()->addWidget(_panel);
}

void RSideBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::current().surfaceContainerLow);
    drawEdgeLine(p, QRectF(rect()), Qt::LeftEdge);
}
