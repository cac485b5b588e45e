#pragma once

#include <QList>
#include <QPoint>
#include <QWidget>

class FileItem;
class PDFMergeViewModel;

// The merge form's reorderable list. An entry is dragged with the mouse; while it moves the other
// entries make room, and on release the list hands the drop position to the model.
class FileListView : public QWidget {
    Q_OBJECT
public:
    explicit FileListView(PDFMergeViewModel* model, QWidget* parent = nullptr);

    const QList<FileItem*>& items() const { return _items; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _rebuild();
    // Places the entries; while dragging, the dragged one follows the pointer and the others
    // leave a gap at the slot it would drop into.
    void _layoutItems();
    int _slotAt(int top) const;

    PDFMergeViewModel* _model;
    QList<FileItem*> _items;
    int _dragIndex = -1;
    bool _dragging = false;
    QPoint _pressPos;
    int _dragTop = 0;
};
