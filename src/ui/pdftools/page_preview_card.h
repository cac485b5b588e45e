#pragma once

#include <QAbstractButton>

// A numbered page tile of the extract form. Checked, it has a primary border and a round mark in
// its top-right corner.
class PagePreviewCard : public QAbstractButton {
    Q_OBJECT
public:
    explicit PagePreviewCard(int pageNumber, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {140, 200}; }

protected:
    void paintEvent(QPaintEvent*) override;
};
