#pragma once

#include <functional>

// A tab's content that may hold work the user has not kept (unsaved settings). Before its tab is
// left or closed the tab controller asks it; it either lets go at once or asks the user and,
// when the user agrees, calls `proceed` to finish the leaving later.
class LeaveGuard {
public:
    virtual ~LeaveGuard() = default;
    // True when the tab may be left now; false when it asked the user (or the user refused).
    virtual bool mayLeave(std::function<void()> proceed) = 0;
};
