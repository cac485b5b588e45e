#pragma once

#include "domain/models/book.h"

#include <QWidget>

class Cover;
class CoverLoader;
class QVariantAnimation;

// One cell of the shelf: the cover above the book's name, last-read date and file size. Grows a
// little and lifts its shadow while the pointer is over it; a click, Enter, Space or a screen
// reader's press opens the book (to assistive technology it is a push button named by the book).
// With the keyboard focus it shows a ring, and the arrow keys ask for a neighbouring card.
// Its context menu (right click or the Menu key) offers "打开", "在文件夹中显示" and
// "从书架移除". A book whose file is gone says "找不到文件" over its cover.
class BookCard : public QWidget {
    Q_OBJECT
public:
    BookCard(BookPtr book, CoverLoader* loader, QWidget* parent = nullptr);

    const BookPtr& book() const { return _book; }
    Cover* cover() const { return _cover; }
    bool isHovered() const { return _hovered; }
    bool isFileMissing() const { return _fileMissing; }
    // Looks at the disk again for the book's file.
    void refresh();

    static QString _formatDate(const DateTime& time);
    static QString _formatFileSize(qint64 bytes);
    // The size text of a book: empty when its size is not known (its file could not be read),
    // else its formatted fileSize (text that is not a number counts as 0).
    static QString sizeText(const Book& book);

Q_SIGNALS:
    void clicked();
    void showInFolderRequested();
    void removeRequested();
    // An arrow key: the card `dx` columns and `dy` rows away should take the focus.
    void moveFocusRequested(int dx, int dy);

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void _setHovered(bool hovered);

    BookPtr _book;
    Cover* _cover;
    QVariantAnimation* _scale;
    bool _hovered = false;
    bool _fileMissing = false;
};
