#pragma once

#include "pdf/pdf_document.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

// Page texts shared by the search result tiles, counted by holder: loaded off the UI thread once
// per page however many tiles ask for it at the same time, and dropped when the last holder lets
// go. UI thread only.
class PdfPageTextCache : public QObject {
    Q_OBJECT
public:
    using Ready = std::function<void(const std::shared_ptr<const PdfPageText>& text)>;

    explicit PdfPageTextCache(std::shared_ptr<PdfDocument> document, QObject* parent = nullptr);

    // Counts one more holder of the page's text and hands it to `ready`: at once when it is
    // loaded, otherwise when its load ends (null for a page whose text cannot be read). `ready`
    // is not called once `context` is gone, nor when every holder let go before the load ended.
    void loadText(int pageNumber, const QObject* context, Ready ready);
    // Counts one holder less; the last one drops the entry (and the result of a load under way).
    void releaseText(int pageNumber);

    // The page's text changed in the document (recognised from its image): a held page is loaded
    // again; holders that come meanwhile get the new text.
    void reload(int pageNumber);

    // The page's text while it is held and loaded, otherwise null.
    std::shared_ptr<const PdfPageText> text(int pageNumber) const;
    int holderCount(int pageNumber) const;
    int entryCount() const { return int(_entries.size()); }
    // Loads started since the cache was made.
    int loadsStarted() const { return _loadsStarted; }

private:
    struct Waiter {
        QPointer<const QObject> context;
        Ready ready;
    };
    struct _PdfPageTextRefCount {
        std::shared_ptr<const PdfPageText> text;
        int holders = 0;
        bool loaded = false;
        quint64 load = 0; // which load fills this entry
        QList<Waiter> waiting;
    };

    void _startLoad(int pageNumber, _PdfPageTextRefCount& entry);
    void _loaded(int pageNumber, quint64 load, std::shared_ptr<const PdfPageText> text);

    std::shared_ptr<PdfDocument> _document;
    QHash<int, _PdfPageTextRefCount> _entries;
    quint64 _nextLoad = 0;
    int _loadsStarted = 0;
};
