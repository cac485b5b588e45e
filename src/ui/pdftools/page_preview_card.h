#pragma once

#include <QAbstractButton>

#include <QImage>

// A page tile of the extract and page-edit forms: the page's picture once it is rendered (its
// number until then), turned by the rotation it is given, and the number on a strip along the
// bottom. Checked, it has a primary border and a round mark in its top-right corner; with the
// keyboard focus, a dashed ring inside its border.
class PagePreviewCard : public QAbstractButton {
    Q_OBJECT
public:
    explicit PagePreviewCard(int pageNumber, QWidget* parent = nullptr);

    int pageNumber() const { return _page; }
    void setImage(const QImage& image);
    bool hasImage() const { return !_image.isNull(); }
    // Clockwise degrees (a multiple of 90) the picture is shown turned by.
    void setRotation(int degrees);
    int rotation() const { return _rotation; }
    QSize sizeHint() const override { return {140, 200}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int _page;
    int _rotation = 0;
    QImage _image;
};
