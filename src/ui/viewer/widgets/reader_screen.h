#pragma once

#include "domain/models/book.h"

#include <QWidget>

// A book's reader tab.
class ReaderScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReaderScreen(BookPtr book, QWidget* parent = nullptr);

    const BookPtr& book() const { return _book; }

private:
    BookPtr _book;
};
