#pragma once

#include <QVariantAnimation>
#include <QWidget>

// An indeterminate circular progress indicator: an arc that turns while the widget is shown.
class CircularProgress : public QWidget {
    Q_OBJECT
public:
    explicit CircularProgress(int diameter, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {_diameter, _diameter}; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    int _diameter;
    QVariantAnimation _turn;
};
