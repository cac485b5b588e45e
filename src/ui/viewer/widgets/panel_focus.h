#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class SideViewModel;
class QWidget;

// Keeps the keyboard user where the work is: a side panel opened while the focus is in the
// reader (by a key or through the accessibility tree, not with the mouse) takes the focus, and
// closing a panel that holds the focus gives it back to the page. UI thread only.
class PanelFocus : public QObject {
    Q_OBJECT
public:
    // `left` and `right` are the side panels the model shows and hides, `page` the page view; all
    // live inside `reader`. Made after the panels, so that they follow the model first.
    PanelFocus(SideViewModel* side, QWidget* reader, QWidget* left, QWidget* right, QWidget* page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Panel {
        QPointer<QWidget> widget;
        bool visible = false;
        int index = -1;
        bool hadFocus = false; // the focus was inside when the panel was last seen
    };
    void _follow();
    void _focusChanged(QWidget* now);

    SideViewModel* _side;
    QPointer<QWidget> _reader;
    QPointer<QWidget> _page;
    Panel _left, _right;
    bool _lastInputWasMouse = false;
};
