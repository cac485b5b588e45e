#pragma once

#include <QAbstractButton>

// A checkable preview tile with its label below. Checked, the preview has a primary border of
// width 2 and the label is set in medium weight. Subclasses draw the preview itself.
class OptionTile : public QAbstractButton {
    Q_OBJECT
public:
    OptionTile(const QString& label, QSize previewSize, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    // The preview's background and content inside `area`; the border is drawn afterwards.
    virtual void paintPreview(QPainter& painter, const QRectF& area) const = 0;

private:
    QSize _previewSize;
};
