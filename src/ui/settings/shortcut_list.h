#pragma once

#include <QFrame>
#include <QList>
#include <QString>

// The bordered list of keyboard shortcuts, by category. Each entry shows its key combination as
// key caps and an edit button. The list only shows the keys; nothing binds them.
class ShortcutList : public QFrame {
    Q_OBJECT
public:
    struct Entry {
        QString category;
        QString action;
        QString keys;
    };
    static const QList<Entry> entries;

    explicit ShortcutList(QWidget* parent = nullptr);
};
