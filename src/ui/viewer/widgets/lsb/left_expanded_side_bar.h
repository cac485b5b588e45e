#pragma once

#include <QHash>
#include <QWidget>

class MarkerViewModel;
class OutlineViewModel;
class QStackedLayout;
class QVBoxLayout;
class ReaderViewModel;
class SideViewModel;

// The reader's 250-wide left panel: the outline, the page thumbnails, the search or the comments,
// as the side model chooses. It shows and hides itself with the side model's left panel; a panel is
// built the first time it is chosen and then kept, so it keeps its scroll position.
class LeftExpandedSideBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 250;

    // The models belong to the reader tab and outlive the panel; `marker` (optional) gives the
    // thumbnails their annotations.
    LeftExpandedSideBar(ReaderViewModel* reader, SideViewModel* side, OutlineViewModel* outline,
                        const MarkerViewModel* marker, QWidget* parent = nullptr);

    // The panel shown now; null when the chosen index has none.
    QWidget* currentPanel() const;
    // Widens the panel by the strip along its left edge that the unfolded rail lies over, so that
    // the rail never covers its content.
    void setCoveredEdge(int pixels);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void _refresh();
    QWidget* _makePanel(int index);

    ReaderViewModel* _reader;
    SideViewModel* _side;
    OutlineViewModel* _outline;
    const MarkerViewModel* _marker;
    QVBoxLayout* _frame;
    QStackedLayout* _stack;
    QWidget* _empty;
    QHash<int, QWidget*> _panels;
};
