#pragma once

#include <QWidget>

// The home tab's content: the bookshelf under its header, with the navigation rail on the left.
class DashboardScreen : public QWidget {
    Q_OBJECT
public:
    explicit DashboardScreen(QWidget* parent = nullptr);
};
