#pragma once

#include <QLineEdit>

class ReaderViewModel;

// The search field of the search panel: every change of its text (typing, pasting, the clear
// button) starts or hides the search through the reader model.
class SearchBar : public QLineEdit {
    Q_OBJECT
public:
    // The model belongs to the reader tab and outlives the field.
    explicit SearchBar(ReaderViewModel* reader, QWidget* parent = nullptr);
};
