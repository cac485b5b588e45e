/*
 * Holds one panel index and one open flag per side; toggling can close a panel, while the two show
 * methods only ever open one.
 */
#include "ui/viewer/vm/side_view_model.h"

#include <QTextStream>

namespace {

void toggle(int index, int& chosen, bool& visible) {
    if (index == chosen) {
        visible = !visible;
    } else {
        chosen = index;
        visible = true;
    }
}

} // namespace

void SideViewModel::toggleOutline(int index) {
    toggle(index, _leftPanelIndex, _leftPanelVisible);
    QTextStream(stdout) << "toggleOutline: " << (_leftPanelVisible ? "true" : "false") << Qt::endl;
    Q_EMIT changed();
}

void SideViewModel::toggleROutline(int index) {
    QTextStream(stdout) << index << Qt::endl;
    toggle(index, _rightPanelIndex, _rightPanelVisible);
    Q_EMIT changed();
}

void SideViewModel::showRightPanel(int index) {
    if (_rightPanelVisible && _rightPanelIndex == index)
        return;
    _rightPanelIndex = index;
    _rightPanelVisible = true;
    Q_EMIT changed();
}

void SideViewModel::showLeftPanel(int index) {
    // toggleOutline is called only where it is sure to open: the panel is closed, or another one
    // is chosen. With panel 4 open, asking for 4 skips it.
    if (!_leftPanelVisible || _leftPanelIndex != index)
        toggleOutline(index);
    Q_EMIT leftPanelRequested(index);
}
