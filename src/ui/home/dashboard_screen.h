#pragma once

#include <QWidget>

#include <functional>

class BookshelfWidget;
class CoverLoader;
class DashboardViewModel;
class NavigationRail;
class QMenu;
class QPushButton;
class QToolButton;

// The home tab's content: a navigation rail on the left that opens the PDF tools and the
// settings, and the shelf under a header with "同步", the sort menu and "添加".
class DashboardScreen : public QWidget {
    Q_OBJECT
public:
    // Asks the user for one PDF; returns its absolute path, or nothing when cancelled.
    using FilePicker = std::function<QString(QWidget* parent)>;

    explicit DashboardScreen(DashboardViewModel* viewModel, CoverLoader* coverLoader,
                             QWidget* parent = nullptr);
    // The screen over the application's shared shelf.
    DashboardScreen();

    void setFilePicker(FilePicker picker) { _pickFile = std::move(picker); }
    void _openNewTab(const QString& id);

    BookshelfWidget* shelf() const { return _shelf; }
    NavigationRail* rail() const { return _rail; }
    QPushButton* syncButton() const { return _sync; }
    QToolButton* sortButton() const { return _sort; }
    QMenu* sortMenu() const { return _sortMenu; }
    QPushButton* addButton() const { return _add; }

protected:
    void showEvent(QShowEvent*) override;

private:
    void _addBook();
    // Ticks the active sort option in the menu and shows its direction with an arrow.
    void _markActiveSort();
    // Colours of the screen and its header controls from the current theme.
    void _restyle();

    DashboardViewModel* _viewModel;
    NavigationRail* _rail;
    BookshelfWidget* _shelf;
    QPushButton* _sync;
    QToolButton* _sort;
    QMenu* _sortMenu;
    QPushButton* _add;
    FilePicker _pickFile;
    bool _loaded = false;
};
