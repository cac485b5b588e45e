#pragma once

#include <QColor>
#include <QPushButton>

// A button that shows one of the chosen page colours beside its name and lets the user pick
// another with the colour dialog. Keyboard and screen readers press it like any button; its
// accessible description is the colour.
class PageColourButton : public QPushButton {
    Q_OBJECT
public:
    PageColourButton(const QString& name, QWidget* parent = nullptr);
    void setColour(const QColor& colour);
    QColor colour() const { return _colour; }

Q_SIGNALS:
    void colourPicked(const QColor& colour);

private:
    void _pick();

    QColor _colour;
};
