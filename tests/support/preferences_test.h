#pragma once

#include "utils/logger.h"
#include "utils/preferences.h"

#include <gtest/gtest.h>

#include <QStringList>

// Starts and ends with empty preferences, and keeps what is logged in between in `_log`.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        openPreferences()->clear();
        logger().setSink([this](LogLevel, const QString& block) { _log << block; });
    }
    void TearDown() override {
        logger().setSink({});
        openPreferences()->clear();
    }
    QStringList _log;
};
