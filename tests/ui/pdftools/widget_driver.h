#pragma once

#include <QAccessible>
#include <QApplication>
#include <QList>
#include <QScrollArea>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

// Finds widgets the way a screen reader does (by accessible name) and drives them with real
// input through their window, so hover, enter/leave and drags behave as with a mouse.
namespace WidgetDriver {

inline QString accessibleName(QWidget* widget) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

template <typename T = QWidget> QList<T*> findAll(QWidget* root, const QString& name) {
    QList<T*> found;
    for (T* widget : root->findChildren<T*>())
        if (accessibleName(widget) == name)
            found << widget;
    return found;
}

// The one widget with that accessible name, or null when there is none or more than one.
template <typename T = QWidget> T* find(QWidget* root, const QString& name) {
    const QList<T*> found = findAll<T>(root, name);
    return found.size() == 1 ? found.first() : nullptr;
}

inline QPoint inWindow(QWidget* widget, QPoint pos) {
    return widget->mapTo(widget->window(), pos);
}

// Scrolls every enclosing scroll area so that the widget is in view.
inline void reveal(QWidget* widget) {
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w))
            area->ensureWidgetVisible(widget, 0, 0);
    QApplication::processEvents();
}

inline void click(QWidget* widget) {
    reveal(widget);
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {},
                      inWindow(widget, widget->rect().center()));
    QApplication::processEvents();
}

inline void hover(QWidget* widget, QPoint pos) {
    QTest::mouseMove(widget->window()->windowHandle(), inWindow(widget, pos));
    QApplication::processEvents();
}

// Presses on `widget` at `from`, moves in small steps to `to` (both in its coordinates at the
// time of the press) and releases there.
inline void drag(QWidget* widget, QPoint from, QPoint to) {
    QWindow* window = widget->window()->windowHandle();
    const QPoint start = inWindow(widget, from), end = inWindow(widget, to);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) {
        QTest::mouseMove(window, start + (end - start) * i / kSteps);
        QApplication::processEvents();
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, end);
    QApplication::processEvents();
}

inline void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

} // namespace WidgetDriver
