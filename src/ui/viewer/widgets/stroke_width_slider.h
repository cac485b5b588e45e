#pragma once

#include <QWidget>

class QLabel;
class QSlider;

// A caption with the current value above a slider from `min` to `max` in `divisions` equal
// steps, as the drawing and markup menus use it. The caption is "线条粗细: " unless given; the
// value follows it with one decimal, or as a whole percentage. Screen readers hear the caption
// without the value as the slider's name and the value as its description.
class StrokeWidthSlider : public QWidget {
    Q_OBJECT
public:
    enum class Format { oneDecimal, percent };

    StrokeWidthSlider(double value, double min, double max, int divisions,
                      QWidget* parent = nullptr, const QString& caption = tr("线条粗细: "),
                      Format format = Format::oneDecimal);

    double value() const { return _value; }
    // Shows `value` (the nearest step on the slider) without emitting valueChanged.
    void setValue(double value);
    QString captionText() const;
    QSlider* slider() const { return _slider; }

Q_SIGNALS:
    void valueChanged(double value);

private:
    void _showValue();

    double _min;
    double _max;
    int _divisions;
    double _value;
    QString _caption;
    Format _format;
    QLabel* _label;
    QSlider* _slider;
};
