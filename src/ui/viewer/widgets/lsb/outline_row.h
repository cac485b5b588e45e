#pragma once

#include "pdf/pdf_types.h"

#include <QAbstractButton>
#include <QWidget>

class QToolButton;

// An outline entry's title: a flat button whose text wraps to the row's width.
class OutlineTitle : public QAbstractButton {
    Q_OBJECT
public:
    // A muted title has no destination to go to.
    OutlineTitle(const QString& title, bool muted, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool _muted;
};

// One row of the outline: indented by depth, a chevron for entries with children, then the
// title. The node belongs to the outline the row was made from and must outlive the row.
class OutlineRow : public QWidget {
    Q_OBJECT
public:
    OutlineRow(const PdfOutlineNode& node, int depth, QWidget* parent = nullptr);

    const PdfOutlineNode& node() const { return _node; }
    int depth() const { return _depth; }
    // Null for an entry without children.
    QToolButton* toggle() const { return _toggle; }
    OutlineTitle* title() const { return _title; }
    void setExpanded(bool expanded);

private:
    const PdfOutlineNode& _node;
    const int _depth;
    QToolButton* _toggle = nullptr;
    OutlineTitle* _title;
};
