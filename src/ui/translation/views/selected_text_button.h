#pragma once

#include <QPushButton>
#include <QStringList>

#include <functional>

class QMenu;

// A flat button that shows a choice (a language) and, when pressed, offers the entries in a menu
// placed right below it, left edges aligned. The accessible name says what is chosen ("源语言");
// the text, also given as the accessible description, is the choice itself as the interface
// names that language; `chosen` gives the untranslated name.
class SelectedTextButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kEntryHeight = 32;

    SelectedTextButton(const QString& accessibleName, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    // The entries are asked for each time the menu opens, so they follow the preferences.
    void setEntries(std::function<QStringList()> entries) { _entries = std::move(entries); }
    // The menu that is open now; null otherwise.
    QMenu* popupMenu() const { return _menu; }

Q_SIGNALS:
    void chosen(const QString& entry);

private:
    void _openMenu();

    std::function<QStringList()> _entries;
    QString _choice;
    QMenu* _menu = nullptr;
};
