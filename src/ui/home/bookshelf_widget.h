#pragma once

#include "domain/models/book.h"

#include <QHash>
#include <QWidget>

class BookCard;
class BookImporter;
class CoverLoader;
class DashboardViewModel;
class QLabel;
class QScrollArea;
class QVariantAnimation;

// The shelf: a scrolling grid of book cards (cells at most 200 wide, 0.7 as wide as high, 16
// apart), or a hint when it is empty. The whole area takes dropped PDF files. A card's context
// menu opens the book, shows its folder, or takes it off the shelf after asking (its PDF, cover
// aside, and its annotations stay on disk).
class BookshelfWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxCellWidth = 200;
    static constexpr int kSpacing = 16;
    static constexpr qreal kAspect = 0.7;

    BookshelfWidget(DashboardViewModel* viewModel, CoverLoader* coverLoader,
                    QWidget* parent = nullptr);

    bool isDragOver() const { return _dragOver; }
    QList<BookCard*> cards() const;
    QScrollArea* scrollArea() const { return _scroll; }
    QLabel* dropHint() const { return _dropHint; }
    // Puts picked and dropped files on the shelf and tells the user how that went.
    BookImporter* importer() const { return _importer; }

    // Columns and cell size for a grid `width` wide (margins included).
    static int columnsFor(int width);
    static QSize cellSizeFor(int width);

    // Opens the book in its reader tab (or selects the tab that shows it); returns the tab's
    // content.
    static QWidget* openBook(const BookPtr& book, DashboardViewModel* shelf);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void _sync();
    void _layoutCards();
    void _setDragOver(bool over);
    void _moveFocus(BookCard* from, int dx, int dy);
    void _askToRemove(const BookPtr& book);
    void _removeBook(const BookPtr& book);

    DashboardViewModel* _viewModel;
    CoverLoader* _coverLoader;
    BookImporter* _importer;
    QScrollArea* _scroll;
    QWidget* _grid;
    QWidget* _empty;
    QLabel* _dropHint;
    QHash<Book*, BookCard*> _cards;
    QList<BookCard*> _order;
    QVariantAnimation* _border;
    bool _dragOver = false;
};
