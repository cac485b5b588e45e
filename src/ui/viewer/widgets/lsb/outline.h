#pragma once

#include "pdf/pdf_types.h"

#include <QHash>
#include <QScrollArea>

class OutlineRow;
class OutlineViewModel;
class QLabel;
class PdfViewController;
class QVBoxLayout;

// The document's outline as a scrolling column of entries; children of expanded entries follow
// their parent one level deeper. Rows exist only for entries that are shown, and a row survives
// a change that keeps it shown, so expanding one entry of a large outline only builds its
// children. A document that has no outline says so.
class Outline : public QScrollArea {
    Q_OBJECT
public:
    // Both belong to the reader tab and outlive the view.
    Outline(OutlineViewModel* outline, PdfViewController* controller, QWidget* parent = nullptr);

    // The rows shown, top to bottom.
    QList<OutlineRow*> rows() const;
    // "此文档没有目录", shown once the document's outline is read and found empty.
    QLabel* emptyNote() const { return _empty; }

private:
    void _sync();
    void _collect(const QList<PdfOutlineNode>& nodes, int depth, const QString& path,
                  QHash<QString, OutlineRow*>& kept, QList<OutlineRow*>& order);

    OutlineViewModel* _model;
    PdfViewController* _controller;
    QWidget* _column;
    QVBoxLayout* _layout;
    QLabel* _empty;
    // The outline the rows point into; held so its nodes stay where the rows see them.
    QList<PdfOutlineNode> _outline;
    // Rows by their entry's position in the tree ("2/0/" is the first child of the third entry).
    QHash<QString, OutlineRow*> _rows;
};
