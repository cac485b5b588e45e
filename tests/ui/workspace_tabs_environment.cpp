#include "app/workspace_tabs.h"

#include <gtest/gtest.h>

namespace {

// The screens under test open and close their tabs in the workspace, as in the program.
class WorkspaceTabsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { WorkspaceTabs::install(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new WorkspaceTabsEnvironment);

} // namespace
