#pragma once

#include "pdf/pdf_types.h"

#include <QHash>
#include <QObject>

// A reader tab's outline and which of its entries are expanded. Entries are keyed by title and
// depth, so entries with the same title at the same depth open and close together.
class OutlineViewModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    static QString keyOf(const PdfOutlineNode& node, int depth);

    const QList<PdfOutlineNode>& outline() const { return _outline; }
    // Whether the document's outline was given yet (an empty outline may be "not yet" or "none").
    bool isLoaded() const { return _loaded; }
    bool isExpanded(const QString& key) const { return _expandedNodes.value(key, false); }

    // Stores a new outline with every entry collapsed.
    void setOutline(const QList<PdfOutlineNode>& outline);
    void toggleOutlineNode(const QString& key);

Q_SIGNALS:
    void changed();

private:
    void _collapse(const QList<PdfOutlineNode>& nodes, int depth);

    QList<PdfOutlineNode> _outline;
    bool _loaded = false;
    QHash<QString, bool> _expandedNodes;
};
