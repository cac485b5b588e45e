/*
 * Keeps a plain global pointer: install() takes no ownership, and installed() asserts that it is
 * set.
 */
#include "ui/common/tab_requests.h"

namespace {

TabRequests* current = nullptr;

} // namespace

TabRequests* TabRequests::installed() {
    Q_ASSERT(current);
    return current;
}

void TabRequests::install(TabRequests* requests) {
    current = requests;
}
