#pragma once

#include <QWidget>

// The page-number thumb at the right edge of a PDF view: shows the current page and scrolls the
// document when dragged.
class ScrollThumb : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 25;
    static constexpr int kEdge = 2;

    explicit ScrollThumb(QWidget* parent);

    // Places the thumb for a scroll position (0..1) along the parent's height.
    void setPosition(double fraction);
    // No page number: the thumb is hidden.
    void setPageNumber(std::optional<int> pageNumber);

Q_SIGNALS:
    // The thumb was dragged to a scroll position (0..1).
    void dragged(double fraction);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    double _fractionAt(int parentY) const;

    std::optional<int> _pageNumber;
    int _grabOffset = 0;
};
