#pragma once

#include "pdf/tools/pdf_tools.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

// The page-edit form's pages: which of the source pages stay, in what order and turned how far,
// and which of them are selected. Pages are named by their source page number (1-based), so the
// selection follows a page wherever it moves; positions are indexes into order(). A page left out
// keeps its turn and its selection, so that typing an order key by key loses nothing.
//
// The actions (rotate, remove, move) work on the selected pages, or on the current page when
// nothing is selected. The typed fields are texts of this state: orderText() lists the pages that
// stay in their new order, rotationText() the pages turned by one angle. Notifies through changed()
// after every change. UI thread only.
class PageEditViewModel : public QObject {
    Q_OBJECT
public:
    explicit PageEditViewModel(QObject* parent = nullptr);

    // Every page of a document of `pageCount` pages, in order, unturned; nothing selected.
    void reset(int pageCount);
    int sourcePageCount() const { return _sourcePages; }
    // The edit to write: exactly what editPages takes.
    QList<pdftools::PageEdit> pages() const;
    // The source pages that stay, in their new order.
    const QList<int>& order() const { return _order; }
    int count() const { return int(_order.size()); }
    int indexOf(int page) const { return int(_order.indexOf(page)); }
    // Clockwise degrees the source page is turned by: 0, 90, 180 or 270.
    int rotation(int page) const { return _turns.value(page - 1); }
    bool isSelected(int index) const;
    // The selected positions, in order.
    QList<int> selection() const;
    // The position that has the keyboard's attention, -1 when there are no pages.
    int current() const;

    // A click as in file managers: alone it selects only that page, with Ctrl it toggles it,
    // with Shift it selects the range from the last page clicked without Shift (Ctrl+Shift adds
    // that range to the selection).
    void click(int index, Qt::KeyboardModifiers modifiers);
    // Space: toggles the page and makes it where the next Shift range starts.
    void toggle(int index);
    // Arrow keys: moves the current page; with Shift the selection becomes the range from where
    // the last range started.
    void setCurrent(int index, Qt::KeyboardModifiers modifiers = {});
    void selectAll();

    // Turns the pages acted on clockwise by `degrees` (a multiple of 90; negative turns left).
    void rotate(int degrees);
    // Removes the pages acted on; refuses (returns false, changes nothing) to remove every page.
    bool remove();
    // Moves the pages acted on, in their order, to `slot`: a position counted before they leave
    // their places (0 to count()), as a drop between two tiles gives it.
    void move(int slot);
    // Moves the pages acted on one place towards the start (-1) or the end (+1), as a block.
    void moveBy(int step);
    // Back to every page in its order, unturned.
    void restore() { reset(_sourcePages); }

    // The clockwise turns a page can have besides none, and how the form names each.
    static constexpr int kTurns[] = {90, 180, 270};
    static QString rotationName(int degrees);

    QString orderText() const;
    // `degrees` is 90, 180 or 270 (clockwise).
    QString rotationText(int degrees) const;
    // Apply a typed field; on an error nothing changes and the error is returned (empty: done).
    QString setOrderText(const QString& text);
    QString setRotationText(int degrees, const QString& text);

Q_SIGNALS:
    void changed();

private:
    // The source pages the actions work on, in their order in pages().
    QList<int> _targets() const;
    void _selectRange(int from, int to, bool add);
    void _place(const QList<int>& moving, int slot);

    int _sourcePages = 0;
    QList<int> _order;
    QList<int> _turns;   // per source page
    QSet<int> _selected; // source pages
    int _current = 0;    // source page, 0 for none
    int _anchor = 0;     // source page where a Shift range starts
};
