#pragma once

class QAbstractButton;

// Shows a checkable button to assistive technology as a page tab: selected while it is checked,
// and selected by the press action as by a click (the tab strip, the settings' section list).
// Call it in the button's constructor, before anything asks for the button's accessible side.
void presentAsPageTab(QAbstractButton* button);
