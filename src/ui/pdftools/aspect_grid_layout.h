#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in rows of a fixed number of columns, every item as wide as a column and as
// high as its width divided by the aspect ratio. Its height follows its width, so a scroll area
// or a column layout gives it exactly the rows it needs.
class AspectGridLayout : public QLayout {
public:
    AspectGridLayout(int columns, int spacing, qreal aspectRatio, QWidget* parent = nullptr);
    ~AspectGridLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return int(_items.size()); }

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    int _tileWidth(int width) const;

    QList<QLayoutItem*> _items;
    int _columns;
    int _gap;
    qreal _aspect;
};
