/*
 * Fills the hover strip with a column of icon buttons, one for each right panel. A click passes
 * that panel's index to the side model, and the strip itself keeps no record of which panel is
 * open.
 */
#include "ui/viewer/widgets/rsb/right_sidebar.h"

#include "ui/common/app_theme.h"
#include "ui/common/icon_button.h"
#include "ui/common/icons.h"
#include "ui/viewer/vm/side_view_model.h"

#include <QToolButton>
#include <QVBoxLayout>

RightSidebar::RightSidebar(SideViewModel* side, QWidget* parent)
    : HoverStrip(kCollapsedWidth, kExpandedWidth, parent)
    , _side(side) {
    AppTheme::follow(this, [this] {
        setBackground(AppTheme::current().surfaceContainerLow);
        update();
    });
    setBorder(Qt::LeftEdge);

    auto* column = new QVBoxLayout(content());
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(4);
    const struct {
        char16_t glyph;
        QString name;
        int index;
    } panels[] = {
        {Icons::translate, tr("翻译"), SideViewModel::kTranslationPanel},
        {Icons::chatBubbleOutline, tr("AI 助手"), SideViewModel::kChatPanel},
    };
    for (const auto& panel : panels) {
        QToolButton* button =
            makeIconButton(panel.glyph, &ColorScheme::onSurface, 16, panel.name, content());
        button->setFixedSize(29, 29);
        // The index is copied into the lambda because the panels array is gone by the time a click
        // comes.
        connect(button, &QToolButton::clicked, this,
                [this, index = panel.index] { _side->toggleROutline(index); });
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    // Takes the spare height, so that the buttons stay together at the top.
    column->addStretch(1);
}
