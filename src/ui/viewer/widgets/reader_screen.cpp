#include "ui/viewer/widgets/reader_screen.h"

#include <QLabel>
#include <QVBoxLayout>

ReaderScreen::ReaderScreen(BookPtr book, QWidget* parent)
    : QWidget(parent)
    , _book(std::move(book)) {
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(_book->name + QStringLiteral("\n") + _book->path, this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}
