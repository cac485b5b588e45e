#pragma once

#include "data/app_settings.h"

#include <gtest/gtest.h>

namespace reader_layout {

// Books open in the continuous layout, one column scrolled through, which the tests of scrolling
// and of pages side by side expect; by default a book opens one page at a time.
inline void useContinuousLayout() {
    AppSettings settings = AppSettings::load();
    settings.readingMode = QStringLiteral("连续");
    ASSERT_EQ(settings.save(), std::nullopt);
}

} // namespace reader_layout
