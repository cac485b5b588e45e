/*
 * Tags chosen buttons with a dynamic property and installs one accessibility factory that answers
 * for the tagged buttons alone. The interface it builds keeps the widget's ordinary answers and
 * lays the tab's role, selection, name and press action over them.
 */
#include "ui/common/page_tab_accessible.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

namespace {

constexpr char kPageTabProperty[] = "lektoPageTab";

class PageTabAccessible : public QAccessibleWidget {
public:
    explicit PageTabAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::PageTab) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = button()->isChecked();
        return s;
    }
    QString text(QAccessible::Text t) const override {
        // Named by its label unless given a name of its own.
        const QString text = QAccessibleWidget::text(t);
        // Only an empty name falls back to the label; an empty description stays empty.
        return t == QAccessible::Name && text.isEmpty() ? button()->text() : text;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        // click() goes through the button's own logic, so the checked state changes and a disabled
        // button ignores it.
        if (name == pressAction())
            button()->click();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    // The cast holds because the constructor accepts nothing but a QAbstractButton.
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* pageTabAccessible(const QString&, QObject* object) {
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (button && button->property(kPageTabProperty).toBool())
        return new PageTabAccessible(button);
    // Null lets Qt ask its other factories.
    return nullptr;
}

} // namespace

void presentAsPageTab(QAbstractButton* button) {
    // A function-local static runs its initialiser once, so further buttons add no second factory.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(pageTabAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    button->setProperty(kPageTabProperty, true);
}
