#pragma once

#include "pdf/pdf_document.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <memory>

// Loads the text and links of the pages a view shows, off the UI thread, and keeps them while
// the pages stay near the view. UI thread only; loads run on the global thread pool and their
// results are dropped once this object is gone.
class PageContentLoader : public QObject {
    Q_OBJECT
public:
    explicit PageContentLoader(std::shared_ptr<PdfDocument> document, QObject* parent = nullptr);

    // Keeps pages first..last loaded (starting the loads that are missing) and forgets the rest.
    void keep(int first, int last);
    // The page's text, or null while it is not loaded.
    std::shared_ptr<const PdfPageText> text(int pageNumber) const {
        return _texts.value(pageNumber);
    }
    QList<PdfLink> links(int pageNumber) const { return _links.value(pageNumber); }
    // The page's text changed in the document (recognised from its image): a kept page is loaded
    // again, and a load under way is repeated once it ends.
    void reload(int pageNumber);

Q_SIGNALS:
    void loaded(int pageNumber);

private:
    struct Content {
        std::shared_ptr<const PdfPageText> text;
        QList<PdfLink> links;
    };

    void _load(int pageNumber);

    std::shared_ptr<PdfDocument> _document;
    QHash<int, std::shared_ptr<const PdfPageText>> _texts;
    QHash<int, QList<PdfLink>> _links;
    QSet<int> _loading;
    QSet<int> _stale; // loading pages whose load began before their text changed
    int _first = 0;
    int _last = -1;
};
