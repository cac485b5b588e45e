/*
 * Gives buttons an accessible interface whose toggle, press and show-menu actions end in a real
 * click() or an opened menu. A factory registered with QAccessible creates it, and role, state and
 * action names are read from the live button at each query, so nothing is cached that could go
 * stale.
 */
#include "ui/common/button_accessible.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// The label as read aloud: "&x" marks x as the mnemonic, "&&" is a literal "&".
QString withoutMnemonic(const QString& text) {
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips the marker and keeps what follows: "&Open" gives "Open" and "A && B" gives "A &
        // B". A lone "&" at the very end has nothing to mark and stays.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

class ClickingButtonAccessible : public QAccessibleWidget {
public:
    explicit ClickingButtonAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QAccessible::Role role() const override {
        // The menu is tested first, so a checkable button with a menu is announced as a menu
        // button, in line with the action it offers.
        if (_menu())
            return QAccessible::ButtonMenu;
        if (qobject_cast<QRadioButton*>(button()))
            return QAccessible::RadioButton;
        return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    }
    QAccessible::State state() const override {
        // The base fills in what holds for any widget, such as focus and visibility; the button's
        // own flags are added on top.
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = button()->isCheckable();
        s.checked = button()->isChecked();
        const auto* box = qobject_cast<QCheckBox*>(button());
        s.checkStateMixed = box && box->checkState() == Qt::PartiallyChecked;
        s.pressed = button()->isDown();
        s.hasPopup = _menu() != nullptr;
        const auto* push = qobject_cast<QPushButton*>(button());
        s.defaultButton = push && push->isDefault();
        return s;
    }
    QString text(QAccessible::Text t) const override {
        // An accessible name set on the button wins over its label; that case and the other kinds
        // of text go to the base class.
        if (t == QAccessible::Name && button()->accessibleName().isEmpty() &&
            !button()->text().isEmpty())
            return withoutMnemonic(button()->text());
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        QStringList names;
        // A disabled button offers no action of its own, only what the base class lists.
        if (button()->isEnabled())
            names << (_menu()                   ? showMenuAction()
                      : button()->isCheckable() ? toggleAction()
                                                : pressAction());
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        // The three names are handled alike, whichever one actionNames() offered; others, such as
        // setting the focus, belong to the base class.
        if (name != toggleAction() && name != pressAction() && name != showMenuAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        if (!button()->isEnabled())
            return;
        // A button with a menu opens it instead of being clicked. For the rest, click() changes
        // the check mark and emits clicked(), as a mouse click would.
        if (auto* push = qobject_cast<QPushButton*>(button()); push && push->menu())
            push->showMenu();
        else if (auto* tool = qobject_cast<QToolButton*>(button()); tool && tool->menu())
            tool->showMenu();
        else
            button()->click();
    }

private:
    // The constructor accepts nothing but a QAbstractButton, which is what makes the unchecked
    // cast valid.
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
    QMenu* _menu() const {
        if (const auto* tool = qobject_cast<QToolButton*>(button()))
            return tool->menu();
        if (const auto* push = qobject_cast<QPushButton*>(button()))
            return push->menu();
        return nullptr;
    }
};

QAccessibleInterface* clickingButtonAccessible(const QString& className, QObject* object) {
    static const QStringList kQtButtons = {
        QStringLiteral("QAbstractButton"), QStringLiteral("QPushButton"),
        QStringLiteral("QToolButton"),     QStringLiteral("QCheckBox"),
        QStringLiteral("QRadioButton"),
    };
    auto* button = qobject_cast<QAbstractButton*>(object);
    // Qt asks with the object's own class name first, then with those of its base classes. A plain
    // subclass is therefore caught once the search reaches "QPushButton", say, while one whose own
    // name was answered by another factory never gets here.
    if (!button || !kQtButtons.contains(className))
        return nullptr;
    return new ClickingButtonAccessible(button);
}

} // namespace

void installButtonAccessibility() {
    // The static initialiser runs once, so further calls install nothing.
    static const bool installed = [] {
        QAccessible::installFactory(clickingButtonAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}
