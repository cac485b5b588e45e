/*
 * Shows the sections as a column of checkable buttons and reports clicks by untranslated title.
 * The owner answers with setSelected(), which moves the check mark and recolours the icons.
 * _entries and _sections run in the same order, so one index serves both.
 */
#include "ui/settings/section_list.h"

#include "ui/common/app_theme.h"
#include "ui/common/icons.h"

#include "ui/common/page_tab_accessible.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QPushButton>
#include <QVBoxLayout>

SectionList::SectionList(const QList<Section>& sections, QWidget* parent)
    : QWidget(parent)
    , _sections(sections) {
    AppTheme::follow(this, [this] {
        const ColorScheme& theme = AppTheme::current();
        QColor selectedFill = theme.primary;
        selectedFill.setAlphaF(0.1);
        // The fill is passed on as HexArgb below, because the plain name() would drop this alpha.
        setStyleSheet(QStringLiteral("QPushButton{text-align:left;border:none;border-radius:8px;"
                                     "padding:0 12px;font-size:14px;color:%1;"
                                     "background:transparent;}"
                                     "QPushButton:hover{background:%2;}"
                                     "QPushButton:checked{color:%3;font-weight:500;background:%4;}")
                          .arg(theme.onSurfaceVariant.name(), theme.surfaceContainer.name(),
                               theme.primary.name(), selectedFill.name(QColor::HexArgb)));
        // The icons carry their colour in them and the style sheet cannot change it, so they are
        // made again for the new theme.
        setSelected(_selected);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 16, 12, 16);
    layout->setSpacing(4);
    // Exclusive: one entry is checked at any time, whatever clicks, keys or presses do.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (const Section& section : _sections) {
        auto* entry = new QPushButton(this);
        presentAsPageTab(entry);
        entry->setText(shownTitle(section.title));
        entry->setCheckable(true);
        group->addButton(entry);
        entry->setIconSize(QSize(20, 20));
        entry->setMinimumHeight(44);
        entry->setCursor(Qt::PointingHandCursor);
        connect(entry, &QPushButton::clicked, this,
                [this, title = section.title] { Q_EMIT sectionClicked(title); });
        layout->addWidget(entry);
        _entries << entry;
    }
    layout->addStretch(1);
}

// The context and the source text must match those given to QT_TRANSLATE_NOOP. A title without a
// translation comes back unchanged.
QString SectionList::shownTitle(const QString& title) {
    return QCoreApplication::translate("SectionList", title.toUtf8().constData());
}

void SectionList::setSelected(const QString& title) {
    _selected = title;
    const ColorScheme& theme = AppTheme::current();
    for (int i = 0; i < _entries.size(); ++i) {
        const bool selected = _sections[i].title == title;
        // Qt refuses to uncheck the checked button of an exclusive group; the old entry lets go
        // when the matching one is checked. setChecked() does not emit clicked(), so
        // sectionClicked() stays silent.
        _entries[i]->setChecked(selected);
        _entries[i]->setIcon(
            Icons::icon(_sections[i].icon, selected ? theme.primary : theme.onSurfaceVariant, 20));
    }
}

// Returns null for a title that is not in the list.
QPushButton* SectionList::entry(const QString& title) const {
    for (int i = 0; i < _entries.size(); ++i)
        if (_sections[i].title == title)
            return _entries[i];
    return nullptr;
}
