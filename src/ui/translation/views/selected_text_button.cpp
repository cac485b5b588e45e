/*
 * Shows the current choice as a flat button and opens a checkable menu of entries on click.
 * Picking an entry only emits `chosen`; the label and the checked entry change when the owner
 * calls setLabel.
 */
#include "ui/translation/views/selected_text_button.h"

#include "translation/utils/languages.h"
#include "ui/common/app_theme.h"

#include <QMenu>

SelectedTextButton::SelectedTextButton(const QString& accessibleName, QWidget* parent)
    : QPushButton(parent) {
    setAccessibleName(accessibleName);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    // The text's width is ignored, so a long language name cannot push the row wider.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    AppTheme::follow(this, [this] {
        setStyleSheet(QStringLiteral("QPushButton{border:none;border-radius:16px;padding:6px 8px;"
                                     "color:%1;font-size:13px;}"
                                     "QPushButton:hover,QPushButton:focus{background:%2;}")
                          .arg(AppTheme::current().primary.name(),
                               AppTheme::current().surfaceContainerHigh.name()));
    });
    connect(this, &QPushButton::clicked, this, &SelectedTextButton::_openMenu);
}

void SelectedTextButton::setLabel(const QString& label) {
    _choice = label;
    setText(shownLanguageName(label));
    setAccessibleDescription(text());
}

void SelectedTextButton::_openMenu() {
    // Without an entries function a click does nothing.
    if (!_entries)
        return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(accessibleName());
    menu->setStyleSheet(
        QStringLiteral("QMenu::item{min-height:%1px;max-height:%1px;padding:0 16px;}")
            .arg(kEntryHeight - 8));
    for (const QString& entry : _entries()) {
        QAction* action = menu->addAction(shownLanguageName(entry));
        action->setCheckable(true);
        action->setChecked(entry == _choice);
        connect(action, &QAction::triggered, this, [this, entry] { Q_EMIT chosen(entry); });
    }
    _menu = menu;
    // The menu deletes itself after closing, possibly once a newer one is already in _menu.
    // Comparing the pointers keeps the older menu's end from clearing the newer.
    connect(menu, &QObject::destroyed, this, [this, menu] {
        if (_menu == menu)
            _menu = nullptr;
    });
    menu->popup(mapToGlobal(QPoint(0, height())));
}
