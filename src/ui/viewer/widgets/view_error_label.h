#pragma once

#include <QLabel>

// Says over a view why its document cannot be shown, in the theme's muted text; selectable, and
// read by screen readers.
class ViewErrorLabel : public QLabel {
    Q_OBJECT
public:
    explicit ViewErrorLabel(QWidget* viewport);

    // Shows the reason, or hides the label for an empty one.
    void say(const QString& reason);
    // Lies over the viewport, with a margin.
    void fit();
};
