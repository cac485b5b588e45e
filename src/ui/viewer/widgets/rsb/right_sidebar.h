#pragma once

#include "ui/common/hover_strip.h"

class SideViewModel;

// The thin strip on the reader's right edge: while the pointer is over it, it offers the
// translation and AI chat buttons, which choose the right panel.
class RightSidebar : public HoverStrip {
    Q_OBJECT
public:
    static constexpr int kCollapsedWidth = 8;
    static constexpr int kExpandedWidth = 37;

    // The side model belongs to the reader tab and outlives the strip.
    explicit RightSidebar(SideViewModel* side, QWidget* parent = nullptr);

    bool isHovered() const { return isExpanded(); }

private:
    SideViewModel* _side;
};
