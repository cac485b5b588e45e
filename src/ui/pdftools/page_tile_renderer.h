#pragma once

#include <QList>
#include <QObject>

#include <memory>

class PagePreviewCard;
class PdfDocument;
class PdfRenderService;
struct PdfRenderResult;
class QScrollArea;

// Gives the page tiles inside a scroll area their pictures through a render service of its own:
// only the tiles in view and one screen below are rendered, and requests for tiles that leave
// that band are dropped. The tiles stay the caller's; hidden tiles are skipped. UI thread only.
class PageTileRenderer : public QObject {
    Q_OBJECT
public:
    explicit PageTileRenderer(QScrollArea* scroll, QObject* parent = nullptr);
    ~PageTileRenderer() override;

    // Starts rendering `document`'s pages into `tiles`, one per page in page order.
    void start(std::shared_ptr<PdfDocument> document, const QList<PagePreviewCard*>& tiles);
    // Drops the document and every pending request.
    void stop();
    // Asks for the tiles now in view once the layout has settled (after tiles moved or showed).
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _requestVisible();
    void _rendered(const PdfRenderResult& result);

    QScrollArea* _scroll;
    std::shared_ptr<PdfDocument> _document;
    std::unique_ptr<PdfRenderService> _service;
    QList<PagePreviewCard*> _tiles;
    QList<quint64> _requests; // per tile: the pending render request, 0 for none
};
