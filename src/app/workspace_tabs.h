#pragma once

#include "ui/common/tab_requests.h"

// The screens' tab requests answered by the workspace's process-wide tab controller.
class WorkspaceTabs final : public TabRequests {
public:
    // Installs the one instance as the screens' TabRequests.
    static void install();

    QWidget* openScreen(const ContentFactory& makeContent, const QString& label) override;
    QWidget* openDocument(const ContentFactory& makeContent, const QString& label,
                          const QString& path) override;
    void closeScreen(const QWidget* content) override;
};
