#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>

class QGraphicsOpacityEffect;
class QVariantAnimation;

// A strip along a screen edge that stays thin until the pointer enters it, then widens (ease in
// and out) and fades its content in over 200 ms; leaving folds it back. Keyboard focus on a
// control inside unfolds it the same way. While folded the content is fully transparent and takes
// no pointer input; its controls stay enabled for the keyboard and screen readers. Subclasses fill
// content().
class HoverStrip : public QWidget {
    Q_OBJECT
public:
    HoverStrip(int collapsedWidth, int expandedWidth, QWidget* parent = nullptr);
    // Stops following the focus first: the strip's own buttons give it up as they are deleted.
    ~HoverStrip() override;

    int collapsedWidth() const { return _collapsedWidth; }
    int expandedWidth() const { return _expandedWidth; }
    bool isExpanded() const { return _expanded; }
    void setExpanded(bool expanded);

    // Holds the strip's controls; it is always as wide as the expanded strip, and the folded strip
    // clips it.
    QWidget* content() const { return _content; }

    // Makes the strip unfold over its neighbour instead of pushing it aside (a page beside it
    // would move sideways). The returned placeholder, as wide as the folded strip, takes the
    // strip's place in the layout; the strip keeps to it at its `anchor` edge and grows away
    // from there.
    QWidget* makeFloating(Qt::Edge anchor);

Q_SIGNALS:
    void expandedChanged(bool expanded);

protected:
    // The strip's fill, and the side that carries a hairline (none by default).
    void setBackground(const QColor& color) { _background = color; }
    void setBorder(Qt::Edge edge) { _border = edge; }

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _setWidth(int width);

    const int _collapsedWidth;
    const int _expandedWidth;
    QWidget* _content;
    QGraphicsOpacityEffect* _fade;
    QVariantAnimation* _width;
    QVariantAnimation* _opacity;
    QColor _background;
    std::optional<Qt::Edge> _border;
    bool _expanded = false;
    QPointer<QWidget> _slot; // a sibling: it may go first when the parent is taken down
    Qt::Edge _anchor = Qt::LeftEdge;
};
