#pragma once

#include "ui/viewer/widgets/annotation_menu_button.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMenu>
#include <QTest>

namespace annotation_menu {

// The reader's annotation menu, opened and one of its entries pressed as a screen reader does:
// the button's action opens the menu, the entry's action runs it. False when the entry is missing.
inline bool press(QWidget* screen, const QString& entry) {
    auto* button = screen->findChild<AnnotationMenuButton*>();
    if (!button)
        return false;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
    if (!face || !face->actionInterface())
        return false;
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    if (!QTest::qWaitFor([&] { return button->menu()->isVisible(); }, 5000))
        return false;
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(button->menu());
    for (int i = 0; menu && i < menu->childCount(); ++i) {
        QAccessibleInterface* item = menu->child(i);
        if (item->text(QAccessible::Name) == entry && item->actionInterface()) {
            item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            return true;
        }
    }
    return false;
}

} // namespace annotation_menu
