/*
 * Builds a frame of fixed width whose height follows whatever callers have put into its layout by
 * the time it opens.
 */
#include "ui/viewer/widgets/popup_panel.h"

#include "ui/common/app_theme.h"
#include "ui/common/plain_label.h"

#include <QKeyEvent>
#include <QVBoxLayout>

PopupPanel::PopupPanel(int width, const QString& name, QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , _content(new QVBoxLayout(this)) {
    setAccessibleName(name);
    setFixedWidth(width);
    setFrameShape(QFrame::StyledPanel);
    followBackgroundColor(this, &ColorScheme::surfaceContainerLowest);
    followTextColor(this, AppTheme::role(&ColorScheme::onSurface));
    _content->setContentsMargins(16, 12, 16, 12);
    _content->setSpacing(0);
}

void PopupPanel::popupBelow(QWidget* anchor) {
    adjustSize();
    // Qt::Popup makes the panel a window of its own even with a parent, so its position is in
    // global coordinates.
    move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    show();
}

void PopupPanel::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    focusNextChild();
}

void PopupPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}
