/*
 * Maps a range of doubles onto an integer slider and shows the value in a caption above it. Moving
 * the slider turns its step into a value and emits valueChanged; setValue goes the other way
 * without a signal.
 */
#include "ui/viewer/widgets/stroke_width_slider.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

StrokeWidthSlider::StrokeWidthSlider(double value, double min, double max, int divisions,
                                     QWidget* parent, const QString& caption, Format format)
    : QWidget(parent)
    , _min(min)
    , _max(max)
    , _divisions(std::max(1, divisions))
    , _value(value)
    , _caption(caption)
    , _format(format)
    , _label(new QLabel(this))
    , _slider(new QSlider(Qt::Horizontal, this)) {
    QFont font = _label->font();
    font.setPointSize(12);
    _label->setFont(font);
    _slider->setRange(0, _divisions);
    _slider->setPageStep(1);
    _slider->setFocusPolicy(Qt::StrongFocus);
    _slider->setAccessibleName(caption.section(':', 0, 0).trimmed());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_label);
    layout->addWidget(_slider);
    connect(_slider, &QSlider::valueChanged, this, [this](int step) {
        // From 1 to 5 in 8 divisions, step 3 gives 1 + 4 * 3 / 8 = 2.5. _divisions is at least 1,
        // so the division is defined.
        _value = _min + (_max - _min) * step / _divisions;
        _showValue();
        Q_EMIT valueChanged(_value);
    });
    setValue(value);
}

void StrokeWidthSlider::setValue(double value) {
    _value = value;
    const double span = _max - _min;
    // In that range 2.6 gives 3.2 and so step 3, while _value stays 2.6. An empty range stays at
    // step 0 instead of dividing by zero.
    const int step = span > 0 ? int(std::lround((value - _min) / span * _divisions)) : 0;
    // Unblocked, the slider's signal would overwrite 2.6 with 2.5 and emit valueChanged.
    const QSignalBlocker block(_slider);
    _slider->setValue(std::clamp(step, 0, _divisions));
    _showValue();
}

QString StrokeWidthSlider::captionText() const {
    if (_format == Format::percent)
        return _caption + QString::number(std::lround(_value * 100)) + '%';
    return _caption + QString::number(_value, 'f', 1);
}

void StrokeWidthSlider::_showValue() {
    const QString text = captionText();
    _label->setText(text);
    _slider->setAccessibleDescription(text);
}
