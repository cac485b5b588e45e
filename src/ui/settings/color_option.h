#pragma once

#include <QAbstractButton>

// A round colour swatch of 32, checkable. A checked swatch has a white ring and a glow of its own
// colour.
class ColorOption : public QAbstractButton {
    Q_OBJECT
public:
    ColorOption(const QColor& color, bool selected, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {44, 44}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor _color;
};
