/*
 * Shows an error text over a viewport and hides when there is none. The label's size comes from
 * `fit`, which reads the parent's size at that moment, so it must run again after the viewport is
 * resized.
 */
#include "ui/viewer/widgets/view_error_label.h"

#include "ui/common/app_theme.h"

ViewErrorLabel::ViewErrorLabel(QWidget* viewport)
    : QLabel(viewport) {
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    AppTheme::follow(this, [this] {
        setStyleSheet(QStringLiteral("color:%1; font-size:15px;")
                          .arg(AppTheme::current().onSurfaceVariant.name()));
    });
    hide();
}

void ViewErrorLabel::say(const QString& reason) {
    setText(reason.isEmpty() ? QString() : tr("无法显示此文档\n\n%1").arg(reason));
    fit();
    setVisible(!reason.isEmpty());
    raise();
}

void ViewErrorLabel::fit() {
    // An 800 by 600 viewport gives a 720 by 520 label.
    setGeometry(parentWidget()->rect().adjusted(40, 40, -40, -40));
}
