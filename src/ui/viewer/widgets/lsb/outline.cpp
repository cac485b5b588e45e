#include "ui/viewer/widgets/lsb/outline.h"

#include "ui/common/app_theme.h"
#include "ui/common/plain_label.h"
#include "ui/viewer/vm/outline_view_model.h"
#include "ui/viewer/vm/pdf_view_controller.h"
#include "ui/viewer/widgets/lsb/outline_row.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Later, not now: the row may be the one whose press caused the change.
void discard(OutlineRow* row) {
    row->hide();
    row->deleteLater();
}

} // namespace

Outline::Outline(OutlineViewModel* outline, PdfViewController* controller, QWidget* parent)
    : QScrollArea(parent)
    , _model(outline)
    , _controller(controller)
    , _column(new QWidget)
    , _layout(new QVBoxLayout(_column))
    , _empty(new QLabel(tr("此文档没有目录"), _column)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    // The list lies on the theme's paper, which the viewport paints.
    followBackgroundColor(viewport(), &ColorScheme::surfaceContainerLowest);
    // The chevrons are as narrow as their glyph; the style's button padding would shrink them.
    _column->setStyleSheet(QStringLiteral("QToolButton{border:none;padding:0;margin:0;}"));
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setContentsMargins(16, 24, 16, 24);
    _empty->setStyleSheet(QStringLiteral("color:#8E8E93;font-size:14px;"));
    setWidget(_column);
    // The column's style sheet keeps the palette it was polished with: it must not paint.
    _column->setAutoFillBackground(false);
    connect(_model, &OutlineViewModel::changed, this, &Outline::_sync);
    _sync();
}

QList<OutlineRow*> Outline::rows() const {
    QList<OutlineRow*> rows;
    for (int i = 0; i < _layout->count(); ++i)
        if (auto* row = qobject_cast<OutlineRow*>(_layout->itemAt(i)->widget()))
            rows << row;
    return rows;
}

void Outline::_sync() {
    // A new outline (a different list, not a toggle) invalidates every row: they point into
    // the old one.
    if (_model->outline().constData() != _outline.constData()) {
        for (OutlineRow* row : std::as_const(_rows))
            discard(row);
        _rows.clear();
        _outline = _model->outline();
    }
    QHash<QString, OutlineRow*> kept;
    QList<OutlineRow*> order;
    _collect(_outline, 0, QString(), kept, order);
    for (OutlineRow* row : std::as_const(_rows))
        discard(row);
    _rows = std::move(kept);

    while (QLayoutItem* item = _layout->takeAt(0))
        delete item;
    for (OutlineRow* row : std::as_const(order))
        _layout->addWidget(row);
    // Before the document's outline is read there is nothing to say yet.
    const bool none = _outline.isEmpty() && _model->isLoaded();
    _empty->setVisible(none);
    if (none)
        _layout->addWidget(_empty);
    _layout->addStretch(1);
}

void Outline::_collect(const QList<PdfOutlineNode>& nodes, int depth, const QString& path,
                       QHash<QString, OutlineRow*>& kept, QList<OutlineRow*>& order) {
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const PdfOutlineNode& node = nodes[i];
        const QString nodePath = path + QString::number(i) + '/';
        OutlineRow* row = _rows.take(nodePath);
        if (!row) {
            row = new OutlineRow(node, depth, _column);
            connect(row->title(), &QAbstractButton::clicked, this, [this, row] {
                if (row->node().destination)
                    _controller->jumpToDestination(*row->node().destination);
            });
            if (QToolButton* toggle = row->toggle())
                connect(toggle, &QToolButton::clicked, this, [this, row] {
                    _model->toggleOutlineNode(OutlineViewModel::keyOf(row->node(), row->depth()));
                });
        }
        const bool expanded = _model->isExpanded(OutlineViewModel::keyOf(node, depth));
        row->setExpanded(expanded);
        kept.insert(nodePath, row);
        order << row;
        if (expanded)
            _collect(node.children, depth + 1, nodePath, kept, order);
    }
}
