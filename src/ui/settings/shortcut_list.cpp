/*
 * Builds one row per keyboard shortcut and lets the user capture a new key in place. refresh()
 * throws all rows away and rebuilds them from the bindings and from _editing, the id of the action
 * being captured, so those two decide what is on screen. The edit button sets _editing through
 * editAction(); the capture field then reports one key to _finishEditing(), which tries to bind
 * it, clears _editing and queues another refresh().
 */
#include "ui/settings/shortcut_list.h"

#include "data/shortcut_bindings.h"
#include "ui/common/app_theme.h"
#include "ui/common/icons.h"
#include "ui/common/short_message.h"
#include "ui/pdftools/form_style.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// Ctrl+Shift+H -> {"Ctrl", "Shift", "H"}; the key itself may be "+". Keys go by the names on
// the keyboard: Shift+Tab arrives as Backtab, Return is the Enter key.
QStringList keyCaps(const QKeySequence& keys) {
    // An empty sequence has no first combination to read, so it gives no caps. Of a longer
    // sequence only the first combination is shown.
    if (keys.isEmpty())
        return {};
    QKeyCombination combination = keys[0];
    // Shift is added back explicitly, so Backtab gives {"Shift", "Tab"} whether or not the
    // sequence carries the modifier itself.
    if (combination.key() == Qt::Key_Backtab)
        combination =
            QKeyCombination(combination.keyboardModifiers() | Qt::ShiftModifier, Qt::Key_Tab);
    QStringList caps;
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    // The array fixes the order of the caps: a combination of Alt, Ctrl and a letter shows as
    // Ctrl, Alt, then the letter.
    const std::pair<Qt::KeyboardModifier, const char*> names[] = {{Qt::ControlModifier, "Ctrl"},
                                                                  {Qt::ShiftModifier, "Shift"},
                                                                  {Qt::AltModifier, "Alt"},
                                                                  {Qt::MetaModifier, "Meta"}};
    for (const auto& [modifier, name] : names)
        if (modifiers & modifier)
            caps << QString::fromLatin1(name);
    // The key is converted without its modifiers, because those already have caps of their own. Qt
    // would write this one as "Return".
    caps << (combination.key() == Qt::Key_Return
                 ? QStringLiteral("Enter")
                 : QKeySequence(combination.key()).toString(QKeySequence::NativeText));
    return caps;
}

QWidget* categoryRow(const QString& name, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("shortcutCategory"));
    row->setAttribute(Qt::WA_StyledBackground);
    // The colours are read inside the callback rather than captured, so each run uses the theme
    // current at that moment.
    AppTheme::follow(row, [row] {
        row->setStyleSheet(QStringLiteral("#shortcutCategory{background:%1;}")
                               .arg(AppTheme::current().surfaceContainer.name()));
    });
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->addWidget(FormStyle::label(name, 14, row, QFont::Medium));
    return row;
}

QLabel* keyCap(const QString& key, QWidget* parent) {
    auto* cap = new QLabel(key, parent);
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(14);
    cap->setFont(f);
    AppTheme::follow(cap, [cap] {
        const ColorScheme& theme = AppTheme::current();
        cap->setStyleSheet(
            QStringLiteral("QLabel{background:%1;border:1px solid %2;border-radius:4px;"
                           "padding:2px 8px;color:%3;}")
                .arg(theme.surfaceContainerHigh.name(), theme.outlineVariant.name(),
                     theme.onSurface.name()));
    });
    return cap;
}

// A key-capture field that takes one key combination: the first one released is the binding
// (the stock field waits a second for more keys).
class KeyCaptureField : public QKeySequenceEdit {
public:
    KeyCaptureField(const QKeySequence& keys, std::function<void(const QKeySequence&)> captured,
                    QWidget* parent)
        : QKeySequenceEdit(keys, parent)
        , _captured(std::move(captured)) {}

protected:
    // The base class handles the release first, then the sequence is read. Releasing a key while
    // the sequence is still empty reports nothing.
    void keyReleaseEvent(QKeyEvent* event) override {
        QKeySequenceEdit::keyReleaseEvent(event);
        // The callback is emptied before it is called, so it runs at most once. Ctrl+H produces
        // two releases, one for each key, and only the first one reports.
        if (!keySequence().isEmpty() && _captured)
            std::exchange(_captured, {})(QKeySequence(keySequence()[0]));
    }

private:
    std::function<void(const QKeySequence&)> _captured;
};

} // namespace

// The list keeps the bare pointer and reads it in refresh(), which already runs here, so the
// bindings must be valid now and outlive the list.
ShortcutList::ShortcutList(ShortcutBindings* bindings, QWidget* parent)
    : QFrame(parent)
    , _bindings(bindings) {
    setObjectName(QStringLiteral("shortcutList"));
    AppTheme::follow(this, [this] {
        setStyleSheet(QStringLiteral("#shortcutList{border:1px solid %1;border-radius:8px;}")
                          .arg(AppTheme::current().outlineVariant.name()));
    });
    _rows = new QVBoxLayout(this);
    // One pixel on each side keeps the rows from covering the border.
    _rows->setContentsMargins(1, 1, 1, 1);
    _rows->setSpacing(0);
    refresh();
}

void ShortcutList::refresh() {
    // A rebuild can start from a click on a button inside one of these rows, so the widgets are
    // hidden now but deleted later. The layout items belong to the caller after takeAt() and are
    // deleted directly.
    while (QLayoutItem* item = _rows->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    QString category;
    for (const ShortcutAction& action : ShortcutBindings::actions()) {
        // Actions without a key have no row, except the one being edited, which needs a place for
        // its capture field.
        if (_bindings->keys(action.id).isEmpty() && action.id != _editing)
            continue;
        // A heading is added whenever the category differs from that of the previous shown action,
        // so actions of one category must be adjacent in actions() or the heading repeats. The
        // first heading gets no divider.
        if (action.category != category) {
            if (!category.isEmpty())
                _rows->addWidget(FormStyle::divider(this));
            category = action.category;
            _rows->addWidget(categoryRow(action.shownCategory(), this));
        }
        _rows->addWidget(_entryRow(action.id));
    }
}

// Only one action is captured at a time: starting another replaces the id, and the rebuild removes
// the earlier field without binding anything.
void ShortcutList::editAction(const QString& actionId) {
    _editing = actionId;
    refresh();
}

// The id must be one that ShortcutBindings::action() knows, because the result is used without a
// check.
QWidget* ShortcutList::_entryRow(const QString& actionId) {
    const ShortcutAction* action = ShortcutBindings::action(actionId);
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(FormStyle::label(action->shownName(), 14, row));
    layout->addStretch(1);
    if (actionId == _editing) {
        auto* capture = new KeyCaptureField(
            _bindings->keys(actionId),
            [this, actionId](const QKeySequence& keys) { _finishEditing(actionId, keys); }, row);
        capture->setAccessibleName(tr("%1的快捷键").arg(action->shownName()));
        capture->setMinimumWidth(160);
        layout->addWidget(capture);
        // Focus is set from the event loop, after the caller has put the row into the layout. With
        // the field as context, the call is dropped if the field is deleted first.
        QTimer::singleShot(0, capture, [capture] { capture->setFocus(Qt::OtherFocusReason); });
        return row;
    }
    const QStringList caps = keyCaps(_bindings->keys(actionId));
    for (int i = 0; i < caps.size(); ++i) {
        if (i > 0)
            layout->addWidget(
                FormStyle::label(QStringLiteral("+"), 14, FormStyle::mutedColor, row));
        layout->addWidget(keyCap(caps[i], row));
    }
    layout->addSpacing(4);
    auto* edit = new QToolButton(row);
    AppTheme::follow(edit, [edit] {
        edit->setIcon(Icons::icon(Icons::edit, AppTheme::current().onSurfaceVariant, 18));
    });
    edit->setIconSize(QSize(18, 18));
    edit->setAutoRaise(true);
    const QString name = tr("修改 %1").arg(action->shownName());
    edit->setToolTip(name);
    edit->setAccessibleName(name);
    edit->setCursor(Qt::PointingHandCursor);
    connect(edit, &QToolButton::clicked, this, [this, actionId] { editAction(actionId); });
    layout->addWidget(edit);
    return row;
}

// A report for an action that is no longer being edited is ignored, for example from a field that
// is hidden and waiting for deletion.
void ShortcutList::_finishEditing(const QString& actionId, const QKeySequence& keys) {
    if (_editing != actionId)
        return;
    if (!keys.isEmpty()) {
        // A returned name means another action holds the key. Editing ends in that case too, and
        // the row goes back to key caps.
        if (const std::optional<QString> holder = _bindings->bind(actionId, keys))
            ShortMessage::showMessage(
                this,
                tr("快捷键 %1 已用于“%2”").arg(keyCaps(keys).join(QLatin1Char('+')), *holder));
    }
    // Cleared before the queued refresh, which would otherwise build the capture field again.
    _editing.clear();
    // Not from inside the field's own signal: the field goes with its row.
    QTimer::singleShot(0, this, &ShortcutList::refresh);
}
