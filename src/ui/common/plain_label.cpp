/*
 * Sets colours through the widget's palette, one role at a time, leaving its other roles as they
 * were. The two follow functions pass AppTheme a callback that reads the colour anew on each run.
 */
#include "ui/common/plain_label.h"

#include "ui/common/app_theme.h"

#include <QLabel>

QLabel* makePlainLabel(const QString& text, const QColor& color, int pixelSize, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // By default QLabel guesses the format and would render tags found in the text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    label->setFont(f);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

std::function<void()> followTextColor(QWidget* widget, const std::function<QColor()>& color) {
    auto restyle = [widget, color] {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, color());
        widget->setPalette(palette);
    };
    AppTheme::follow(widget, restyle);
    // The returned copy holds a bare widget pointer, so it must not run after the widget is gone.
    return restyle;
}

void followBackgroundColor(QWidget* widget, QColor ColorScheme::*role) {
    // Without this a child widget does not paint its background role.
    widget->setAutoFillBackground(true);
    AppTheme::follow(widget, [widget, role] {
        QPalette palette = widget->palette();
        palette.setColor(widget->backgroundRole(), AppTheme::current().*role);
        widget->setPalette(palette);
    });
}
