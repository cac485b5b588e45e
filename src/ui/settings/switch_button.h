#pragma once

#include <QAbstractButton>

// An on/off switch: a rounded track with a thumb that sits right and fills with the primary
// colour when on.
class SwitchButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SwitchButton(const QString& accessibleName, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {52, 32}; }

protected:
    void paintEvent(QPaintEvent*) override;
};
