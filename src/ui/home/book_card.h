#pragma once

#include "domain/models/book.h"

#include <QWidget>

class Cover;
class CoverLoader;
class QVariantAnimation;

// One cell of the shelf: the cover above the book's name, last-read date and file size. Grows a
// little and lifts its shadow while the pointer is over it; a click (or Enter) opens the book.
class BookCard : public QWidget {
    Q_OBJECT
public:
    BookCard(BookPtr book, CoverLoader* loader, QWidget* parent = nullptr);

    const BookPtr& book() const { return _book; }
    Cover* cover() const { return _cover; }
    bool isHovered() const { return _hovered; }

    static QString _formatDate(const DateTime& time);
    static QString _formatFileSize(qint64 bytes);
    // The size text of a book: "1 B" when its fileSize is empty, else its formatted value.
    static QString sizeText(const Book& book);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _setHovered(bool hovered);

    BookPtr _book;
    Cover* _cover;
    QVariantAnimation* _scale;
    bool _hovered = false;
};
