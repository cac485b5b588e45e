/*
 * Shows the model's files as rows placed by hand, one every kPitch pixels. Each changed() from the
 * model throws the rows away and builds new ones, so a FileItem pointer must not be kept across a
 * model change. An event filter on the rows turns Alt+Up/Down and mouse drags into moveFile()
 * calls. During a drag only the geometry changes; the model hears of it on release.
 */
#include "ui/pdftools/file_list_view.h"

#include "ui/pdftools/file_item.h"
#include "ui/pdftools/vm/pdf_merge_view_model.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kGap = 8;
constexpr int kPitch = FileItem::kHeight + kGap;
} // namespace

FileListView::FileListView(PDFMergeViewModel* model, QWidget* parent)
    : QWidget(parent)
    , _model(model) {
    connect(_model, &PDFMergeViewModel::changed, this, &FileListView::_rebuild);
    _rebuild();
}

QSize FileListView::sizeHint() const {
    // No gap follows the last entry: with kPitch 72, three entries need 3 * 72 - 8 = 208.
    return {300, _items.isEmpty() ? 0 : int(_items.size()) * kPitch - kGap};
}

void FileListView::_rebuild() {
    for (FileItem* item : std::as_const(_items)) {
        // The delete button that triggered this rebuild is still on the call stack.
        item->hide();
        item->deleteLater();
    }
    _items.clear();
    for (const PDFFile& file : _model->files()) {
        auto* item = new FileItem(file, this);
        item->installEventFilter(this);
        connect(item, &FileItem::deleteRequested, _model, &PDFMergeViewModel::removeFile);
        item->show();
        _items << item;
    }
    updateGeometry();
    // Needed besides updateGeometry(): if the widget's size stays the same, no resize event comes
    // to place the new rows.
    _layoutItems();
}

void FileListView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _layoutItems();
}

// The slot nearest to a top edge: at pitch 72, a top of 100 gives slot 1 (1.39) and 110 gives slot
// 2 (1.53). The max() keeps the clamp's upper bound from being -1 when the list is empty.
int FileListView::_slotAt(int top) const {
    const int last = std::max(0, int(_items.size()) - 1);
    return std::clamp(int(std::lround(double(top) / kPitch)), 0, last);
}

void FileListView::_layoutItems() {
    // The other entries are numbered without the dragged one and skip the drop slot. With A B C D
    // and A held over slot 2, B and C take slots 0 and 1, and D moves on to 3.
    const int dropSlot = _dragging ? _slotAt(_dragTop) : -1;
    int slot = 0;
    for (int i = 0; i < _items.size(); ++i) {
        if (_dragging && i == _dragIndex) {
            _items[i]->setGeometry(0, _dragTop, width(), FileItem::kHeight);
            continue;
        }
        if (slot == dropSlot)
            ++slot;
        _items[i]->setGeometry(0, slot * kPitch, width(), FileItem::kHeight);
        ++slot;
    }
}

bool FileListView::eventFilter(QObject* watched, QEvent* event) {
    auto* item = qobject_cast<FileItem*>(watched);
    const int index = int(_items.indexOf(item));
    if (index < 0)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Alt+Up/Down move the focused entry, as dragging does.
        auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & Qt::AltModifier) ||
            (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down))
            break;
        // The target is counted before the entry leaves its place, so one step down is index + 2.
        // For the last entry that exceeds the size; the key is then swallowed without a move.
        const int target = key->key() == Qt::Key_Up ? index - 1 : index + 2;
        if (target < 0 || target > _items.size())
            return true;
        // A move can rebuild the rows, so the path is copied first and used to find the row that
        // gets the focus.
        const QString path = item->path();
        _model->moveFile(index, target);
        for (FileItem* moved : std::as_const(_items))
            if (moved->path() == path)
                moved->setFocus(Qt::OtherFocusReason);
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        _dragIndex = index;
        item->setFocus(Qt::MouseFocusReason);
        // Taken in the list's coordinates, since the row itself moves under the pointer during the
        // drag.
        _pressPos = item->mapTo(this, mouse->position().toPoint());
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (_dragIndex < 0 || !(mouse->buttons() & Qt::LeftButton))
            break;
        const QPoint pos = item->mapTo(this, mouse->position().toPoint());
        if (!_dragging &&
            (pos - _pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            _dragging = true;
            _items[_dragIndex]->raise();
            _items[_dragIndex]->setCursor(Qt::ClosedHandCursor);
        }
        if (_dragging) {
            const int maxTop = (int(_items.size()) - 1) * kPitch;
            // The row's resting top plus the pointer's travel: entry 2 pulled up by 60 gets 144 -
            // 60 = 84, which is slot 1.
            _dragTop = std::clamp(_dragIndex * kPitch + pos.y() - _pressPos.y(), 0, maxTop);
            _layoutItems();
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (_dragIndex < 0)
            break;
        // The drag state is read, then cleared before moveFile(): a rebuild while _dragging is
        // still set would place one of the new rows as the dragged one.
        const int from = _dragIndex;
        const bool dropped = _dragging;
        const int slot = _slotAt(_dragTop);
        _items[from]->setCursor(Qt::OpenHandCursor);
        _dragIndex = -1;
        _dragging = false;
        _layoutItems();
        // The model takes the drop position as counted before the entry leaves its place.
        if (dropped)
            _model->moveFile(from, slot > from ? slot + 1 : slot);
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
