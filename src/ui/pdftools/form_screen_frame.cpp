#include "ui/pdftools/form_screen_frame.h"

#include "app/app_theme.h"
#include "ui/pdftools/form_style.h"
#include "ui/tabs/new_tabbed_view_controller.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace FormScreenFrame {

Halves build(QWidget* screen, char16_t glyph, const QString& title) {
    screen->setAutoFillBackground(true);
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, AppTheme::lightTheme.surfaceContainerLowest);
    screen->setPalette(palette);

    auto* column = new QVBoxLayout(screen);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(24);
    column->addWidget(FormStyle::titleRow(glyph, title, screen));

    QFrame* card = FormStyle::card(screen);
    column->addWidget(card, 1);
    auto* halves = new QHBoxLayout(card);
    halves->setContentsMargins(0, 0, 0, 0);
    halves->setSpacing(0);
    auto* left = new QVBoxLayout;
    left->setContentsMargins(24, 24, 24, 24);
    left->setSpacing(16);
    auto* right = new QVBoxLayout;
    right->setContentsMargins(24, 24, 24, 24);
    right->setSpacing(8);
    halves->addLayout(left, 1);
    halves->addWidget(FormStyle::divider(card, true));
    halves->addLayout(right, 1);
    return {left, right};
}

QPushButton* addActions(QWidget* screen, QBoxLayout* right, const QString& tabLabel,
                        const QString& startText) {
    right->addStretch(1);
    right->addWidget(FormStyle::divider(screen));
    right->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    QPushButton* cancel = FormStyle::outlinedButton(QStringLiteral("取消"), screen);
    QPushButton* start = FormStyle::filledButton(startText, screen);
    buttons->addWidget(cancel);
    buttons->addWidget(start);
    right->addLayout(buttons);
    // The form lives in a workspace tab, so leaving it means closing that tab.
    QObject::connect(cancel, &QPushButton::clicked, screen, [screen, tabLabel] {
        NewTabbedViewController* tabs = NewTabbedViewController::_instance();
        const int index = tabs->controller()->indexOf(tabLabel);
        if (index >= 0 && tabs->controller()->tabs()[index].content == screen)
            tabs->closeTab(index);
    });
    return start;
}

} // namespace FormScreenFrame
