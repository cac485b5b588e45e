/*
 * Stacks a title, a description, a control and a divider. Both constructors run _begin(), add the
 * control and then run _finish(), so they differ only in whether the control is a widget or a
 * layout.
 */
#include "ui/settings/setting_section.h"

#include "ui/pdftools/form_style.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

SettingSection::SettingSection(const QString& title, const QString& description, QWidget* control,
                               QWidget* parent)
    : QWidget(parent) {
    QVBoxLayout* layout = _begin(title, description);
    layout->addWidget(control);
    _finish(layout);
}

SettingSection::SettingSection(const QString& title, const QString& description, QLayout* control,
                               QWidget* parent)
    : QWidget(parent) {
    QVBoxLayout* layout = _begin(title, description);
    // The nested layout becomes a child of this one, and its widgets are reparented to this
    // section.
    layout->addLayout(control);
    _finish(layout);
}

QVBoxLayout* SettingSection::_begin(const QString& title, const QString& description) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 16, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(FormStyle::label(title, 16, this, QFont::Medium));
    layout->addWidget(FormStyle::label(description, 14, FormStyle::mutedColor, this));
    layout->addSpacing(12);
    return layout;
}

void SettingSection::_finish(QVBoxLayout* layout) {
    // Matches the top margin of 16 set in _begin(), so the spacing is even on both sides of a
    // divider.
    layout->addSpacing(16);
    layout->addWidget(FormStyle::divider(this));
}
