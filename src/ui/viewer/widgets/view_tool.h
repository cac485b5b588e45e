#pragma once

class QMouseEvent;

// One way of handling the pointer on the pages, beside the drawing tools that lie over them: the
// view offers a press to its tools in turn, and the one that takes it gets the moves and the
// release that follow.
class ViewTool {
public:
    virtual ~ViewTool() = default;
    // True when the tool takes the press.
    virtual bool press(const QMouseEvent& event) = 0;
    // `dragged` says that the pointer went further than a click allows since the press.
    virtual void move(const QMouseEvent& event, bool dragged) = 0;
    virtual void release(const QMouseEvent&) {}
};
