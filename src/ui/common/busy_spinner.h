#pragma once

#include <QColor>
#include <QWidget>

struct ColorScheme;
class QVariantAnimation;

// A small turning arc that says "working"; it turns only while shown.
class BusySpinner : public QWidget {
    Q_OBJECT
public:
    // Drawn in `role` of the program's theme, whichever theme is on.
    BusySpinner(int size, QColor ColorScheme::*role, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QColor ColorScheme::*_role;
    QVariantAnimation* _turn;
};
