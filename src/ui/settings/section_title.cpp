/*
 * Lays out a section heading in the theme's primary colour; an empty subtitle gets no label, so it
 * leaves no blank line or extra spacing under the title.
 */
#include "ui/settings/section_title.h"

#include "ui/common/app_theme.h"
#include "ui/pdftools/form_style.h"

#include <QLabel>
#include <QVBoxLayout>

SectionTitle::SectionTitle(const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(4);
    layout->addWidget(
        FormStyle::label(title, 20, AppTheme::role(&ColorScheme::primary), this, QFont::DemiBold));
    if (!subtitle.isEmpty())
        layout->addWidget(FormStyle::label(subtitle, 14, FormStyle::mutedColor, this));
}
