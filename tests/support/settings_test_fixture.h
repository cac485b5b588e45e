#pragma once

#include "ui/common/app_theme.h"
#include "ui/tabs/new_tabbed_view_controller.h"
#include "utils/preferences.h"

#include <gtest/gtest.h>

// Starts and ends with empty preferences, no tabs but the home tab, and the light theme (a saved
// dark theme applies to the whole program).
class SettingsTestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        openPreferences()->clear();
        NewTabbedViewController::resetInstance();
    }
    void TearDown() override {
        NewTabbedViewController::resetInstance();
        AppTheme::apply(AppTheme::lightTheme);
        openPreferences()->clear();
    }
};
