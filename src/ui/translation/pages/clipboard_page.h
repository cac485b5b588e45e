#pragma once

#include <QWidget>

class ClipboardListModel;
class QLabel;
class QListView;
class QStackedLayout;

// The clipboard history, latest first: each row shows up to ten lines of a text; the row under
// the pointer or chosen with the arrow keys is framed, and a click (or Enter) puts its text back
// on the clipboard. The list is read off the UI thread.
class ClipboardPage : public QWidget {
    Q_OBJECT
public:
    explicit ClipboardPage(QWidget* parent = nullptr);

    ClipboardListModel* model() const { return _model; }
    QListView* list() const { return _list; }
    int _selectedIndex() const;
    // Reads the history again, keeping the page.
    void reload();

private:
    void _copyRow(int row);
    void _showState();

    ClipboardListModel* _model = nullptr;
    QListView* _list = nullptr;
    QLabel* _message = nullptr;
    QStackedLayout* _stack = nullptr;
};
