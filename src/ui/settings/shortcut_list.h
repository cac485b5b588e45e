#pragma once

#include <QFrame>
#include <QString>

class QVBoxLayout;
class ShortcutBindings;

// The bordered list of the program's keyboard shortcuts, by category. Each bound action shows its
// keys as key caps and an edit button ("修改 <action>") that turns the caps into a key-capture
// field; a key another action holds is refused with a message. Changes go into `bindings`, which
// the settings screen saves.
class ShortcutList : public QFrame {
    Q_OBJECT
public:
    ShortcutList(ShortcutBindings* bindings, QWidget* parent = nullptr);

    // Shows the bindings again (after they were restored or discarded).
    void refresh();
    // Starts capturing a key for the action (one without a key, from "添加自定义快捷键").
    void editAction(const QString& actionId);

private:
    QWidget* _entryRow(const QString& actionId);
    void _finishEditing(const QString& actionId, const QKeySequence& keys);

    ShortcutBindings* _bindings;
    QVBoxLayout* _rows;
    QString _editing; // the action whose key is being captured
};
