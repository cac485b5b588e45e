#pragma once

#include <QString>

class QLabel;
class QWidget;

// The bold title line at the top of the reader's small dialogs.
QLabel* dialogHeading(const QString& title, QWidget* parent);
