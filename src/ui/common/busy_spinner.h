#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// A small turning arc that says "working"; it turns only while shown.
class BusySpinner : public QWidget {
    Q_OBJECT
public:
    BusySpinner(int size, const QColor& color, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QColor _color;
    QVariantAnimation* _turn;
};
