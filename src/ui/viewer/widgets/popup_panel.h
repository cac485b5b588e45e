#pragma once

#include <QFrame>

class QVBoxLayout;

// A pop-up panel that opens directly below the control that asked for it, as the tool and
// markup menus do. It takes the keyboard focus when it opens (Tab moves between its controls,
// arrows move sliders, Enter or Space presses), and Escape or a click outside closes it.
class PopupPanel : public QFrame {
    Q_OBJECT
public:
    PopupPanel(int width, const QString& name, QWidget* parent = nullptr);

    QVBoxLayout* content() const { return _content; }
    // Shows the panel with its top-left corner under `anchor`'s bottom-left corner.
    void popupBelow(QWidget* anchor);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* _content;
};
