#include "ui/pdftools/path_chooser_field.h"

#include "app/app_theme.h"
#include "ui/pdftools/form_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

PathChooserField::PathChooserField(const QString& hint, QString browseValue, QWidget* parent)
    : QWidget(parent)
    , _hint(hint)
    , _browseValue(std::move(browseValue))
    , _box(new QLabel(this))
    , _browse(FormStyle::outlinedButton(QStringLiteral("浏览"), this)) {
    _box->setStyleSheet(FormStyle::boxStyle(QStringLiteral("QLabel")));
    _box->setMinimumWidth(80);
    _box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(_box, 1);
    layout->addWidget(_browse);
    connect(_browse, &QPushButton::clicked, this, [this] {
        _value = _browseValue;
        _showValue();
    });
    _showValue();
}

void PathChooserField::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _showValue();
}

void PathChooserField::_showValue() {
    QPalette p = _box->palette();
    p.setColor(QPalette::WindowText,
               _value ? AppTheme::lightTheme.onSurface : FormStyle::mutedColor());
    _box->setPalette(p);
    const QString text = _value.value_or(_hint);
    // 26: the box's horizontal padding and border.
    _box->setText(_box->fontMetrics().elidedText(text, Qt::ElideRight, _box->width() - 26));
    _box->setAccessibleName(text);
}
