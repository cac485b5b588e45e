#pragma once

#include "domain/models/marker_names.h"

#include <QAbstractButton>
#include <QRgb>
#include <QWidget>

// One colour of the palette: a 30-pixel disc with a white rim, named by its colour for screen
// readers, pressed by click, Space or Enter.
class ColorSwatch : public QAbstractButton {
    Q_OBJECT
public:
    ColorSwatch(QRgb color, const QString& name, QWidget* parent = nullptr);
    QRgb color() const { return _color; }
    QSize sizeHint() const override { return {kSize, kSize}; }

    static constexpr int kSize = 30;

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRgb _color;
};

// The ten palette colours shared by the drawing and markup menus, in rows centred in `width`
// pixels with 12 pixels between swatches and rows. The current colour is not marked.
class ColorPicker : public QWidget {
    Q_OBJECT
public:
    using Entry = NamedColor;
    // Yellow, orange, red, pink, green, blue, purple, brown, grey, black (Material 500 shades).
    static const QList<Entry>& palette();

    explicit ColorPicker(int width, QWidget* parent = nullptr);

Q_SIGNALS:
    void colorChanged(QRgb color);
};
