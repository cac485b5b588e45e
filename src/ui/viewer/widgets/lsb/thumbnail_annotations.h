#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>
#include <unordered_map>

class MarkerViewModel;
class QPainter;
class ReaderViewModel;
class StrokeImage;

// The annotations over the page thumbnails: a row's page shows its strokes and markers as the
// page view does, at the row's scale and through the same painters (a StrokeImage per row, as
// the page overlays keep, and paintMarkers). Heavy pages are drawn off the UI thread like the
// page's; any change of the annotations asks for the rows to be painted again. Only the rows the
// list keeps hold an image.
//
// The models belong to the reader tab and outlive this. UI thread only.
class ThumbnailAnnotations : public QObject {
    Q_OBJECT
public:
    ThumbnailAnnotations(const MarkerViewModel* marker, ReaderViewModel* reader,
                         std::function<void()> repaint, QObject* parent = nullptr);
    ~ThumbnailAnnotations() override;

    // Paints page `page` (of `pageSize` points) into `pageRect`.
    void paint(QPainter& canvas, int page, QSizeF pageSize, const QRectF& pageRect);
    // Pages first..last keep their images; the others drop theirs.
    void keepPages(int first, int last);

private:
    QPointer<const MarkerViewModel> _marker;
    ReaderViewModel* _reader;
    std::function<void()> _repaint;
    std::unordered_map<int, std::unique_ptr<StrokeImage>> _strokes;
};
