/*
 * Holds an outline and a flag for each key; a new outline resets the flags, a toggle flips one,
 * and both announce the change.
 */
#include "ui/viewer/vm/outline_view_model.h"

QString OutlineViewModel::keyOf(const PdfOutlineNode& node, int depth) {
    // "Intro" at the top level gives "Intro_0", and one level down "Intro_1".
    return node.title + '_' + QString::number(depth);
}

void OutlineViewModel::_collapse(const QList<PdfOutlineNode>& nodes, int depth) {
    for (const PdfOutlineNode& node : nodes) {
        _expandedNodes.insert(keyOf(node, depth), false);
        _collapse(node.children, depth + 1);
    }
}

void OutlineViewModel::setOutline(const QList<PdfOutlineNode>& outline) {
    _loaded = true;
    _expandedNodes.clear();
    _collapse(outline, 0);
    _outline = outline;
    Q_EMIT changed();
}

void OutlineViewModel::toggleOutlineNode(const QString& key) {
    _expandedNodes.insert(key, !isExpanded(key));
    Q_EMIT changed();
}
