#pragma once

#include "pdf/page_text_ranges.h"
#include "pdf/pdf_page_text.h"
#include "ui/viewer/widgets/view_tool.h"

#include <QList>
#include <QObject>
#include <QRect>

#include <optional>

class PdfView;
class QPainter;
struct PdfPageGeometry;

// Desktop-style text selection on a view's pages: a press near text and a drag select the
// characters between the two points, across pages, the document following the pointer past the
// view's top or bottom edge; a double click selects a word. A finished selection is also offered
// as the system's primary selection (pasted with the middle button).
class TextSelectionTool : public QObject, public ViewTool {
    Q_OBJECT
public:
    explicit TextSelectionTool(PdfView* view);

    // Takes a left press near text.
    bool press(const QMouseEvent& event) override;
    void move(const QMouseEvent& event, bool dragged) override;
    void selectWordAt(QPointF viewportPoint);
    // A press here would start a selection.
    bool isNearText(QPointF viewportPoint) const;
    // A drag ended (a pan too moves the selection): says where the selection lies now.
    void dragEnded();

    // One entry per page the selection touches, in page order.
    const QList<PageTextRanges>& selection() const { return _selection; }
    QString selectedText() const;
    void clear() { _set({}); }
    // Selects the text between two document points (as a drag from `from` to `to` would).
    void selectBetween(const PdfTextPoint& from, const PdfTextPoint& to);
    // Marks the selected characters of `page`, which lies at `rect`.
    void paint(QPainter& p, int page, const QRectF& rect, const PdfPageGeometry& geometry) const;

Q_SIGNALS:
    void changed(const QList<PageTextRanges>& selection);
    // `bounds` is where the finished selection lies, in viewport pixels.
    void finished(const QRect& bounds);

private:
    void _set(const QList<PageTextRanges>& selection);
    // The page point under a viewport point; between pages, the nearest point of a page in view.
    std::optional<PdfTextPoint> _pointNear(QPointF viewportPoint) const;
    void _offerPrimarySelection() const;

    PdfView* _view;
    QList<PageTextRanges> _selection;
    std::optional<PdfTextPoint> _anchor;
};
