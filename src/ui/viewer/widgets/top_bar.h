#pragma once

#include <QWidget>

class ReaderViewModel;
class TopBarButton;

// The bar above the reader's pages: the split view and double page toggles at the left, and an
// area for the drawing and markup tools that keeps its content centred in the rest of the bar.
// Redraws on every notification of the reader model.
class TopBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 43;

    // The reader model belongs to the tab and outlives the bar.
    explicit TopBar(ReaderViewModel* reader, QWidget* parent = nullptr);

    // Holds the tool group; widgets added to its layout line up centred.
    QWidget* toolArea() const { return _toolArea; }
    // Puts a button at the bar's right end.
    void addTrailing(QWidget* button);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void _refresh();

    ReaderViewModel* _reader;
    TopBarButton* _splitView;
    TopBarButton* _doublePage;
    QWidget* _toolArea;
};
