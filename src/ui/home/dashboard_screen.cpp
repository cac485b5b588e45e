#include "ui/home/dashboard_screen.h"

#include "app/app_theme.h"

#include <QLabel>
#include <QVBoxLayout>

DashboardScreen::DashboardScreen(QWidget* parent)
    : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, AppTheme::lightTheme.surfaceContainerLowest);
    setPalette(p);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 32, 24, 24);
    auto* title = new QLabel(QStringLiteral("我的文件"), this);
    QFont f = title->font();
    f.setPixelSize(24);
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);
    layout->addStretch(1);
}
