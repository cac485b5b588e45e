#pragma once

#include <QAbstractButton>

#include <QImage>

// A page tile of the extract form: the page's picture once it is rendered (its number until
// then) and the number on a strip along the bottom. Checked, it has a primary border and a
// round mark in its top-right corner.
class PagePreviewCard : public QAbstractButton {
    Q_OBJECT
public:
    explicit PagePreviewCard(int pageNumber, QWidget* parent = nullptr);

    int pageNumber() const { return _page; }
    void setImage(const QImage& image);
    bool hasImage() const { return !_image.isNull(); }
    QSize sizeHint() const override { return {140, 200}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int _page;
    QImage _image;
};
