/*
 * Turns a key press in the page view into one action and carries it out on the view. actionFor
 * resolves the key, and press then acts through the view's navigator, scroller and controller,
 * which it can reach as a friend of PdfView. Neither method changes anything in this class; the
 * navigation target that press clears belongs to the view.
 */
#include "ui/viewer/widgets/pdf_view_keys.h"

#include "ui/viewer/vm/pdf_view_controller.h"
#include "ui/viewer/widgets/pdf_view.h"
#include "ui/viewer/widgets/smooth_scroller.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScrollBar>

#include <utility>

PdfViewKeys::Action PdfViewKeys::actionFor(const QKeyEvent* event) const {
    if (event->matches(QKeySequence::Copy))
        return Action::copy;
    static const std::pair<QLatin1String, Action> kBindable[] = {
        {QLatin1String("nextScreen"), Action::nextScreen},
        {QLatin1String("previousScreen"), Action::previousScreen},
        {QLatin1String("nextPage"), Action::nextPage},
        {QLatin1String("previousPage"), Action::previousPage},
        {QLatin1String("firstPage"), Action::firstPage},
        {QLatin1String("lastPage"), Action::lastPage},
        {QLatin1String("zoomIn"), Action::zoomIn},
        {QLatin1String("zoomOut"), Action::zoomOut},
        {QLatin1String("zoomInAlternative"), Action::zoomIn},
        {QLatin1String("zoomInSecondAlternative"), Action::zoomIn},
        {QLatin1String("zoomOutAlternative"), Action::zoomOut},
        {QLatin1String("lineDown"), Action::lineDown},
        {QLatin1String("lineUp"), Action::lineUp},
    };
    // The user's bindings are looked up before the fixed keys, so Space bound to nextPage turns
    // the page instead of moving a screen. A bound name that is not in the table falls through to
    // the switch.
    const QString bound = _bound.actionFor(event);
    for (const auto& [name, action] : kBindable)
        if (bound == name)
            return action;
    switch (event->key()) {
    case Qt::Key_Down:
        return Action::lineDown;
    case Qt::Key_Up:
        return Action::lineUp;
    case Qt::Key_Space:
        return event->modifiers() & Qt::ShiftModifier ? Action::previousScreen : Action::nextScreen;
    case Qt::Key_Equal: // Ctrl+= is a binding of its own
        return event->modifiers() & Qt::ControlModifier ? Action::none : Action::zoomIn;
    case Qt::Key_Escape:
        return Action::clearSelection;
    default:
        return Action::none;
    }
}

void PdfViewKeys::press(QKeyEvent* event, PdfView& view) const {
    const Action action = actionFor(event);
    // Copy returns before the navigation target is cleared, so copying during a page move leaves
    // the target in place. With nothing selected the clipboard keeps what it had.
    if (action == Action::copy) {
        const QString text = view.selectedText();
        if (!text.isEmpty())
            QApplication::clipboard()->setText(text);
        return;
    }
    // A screen step leaves one arrow step of the old view visible: a viewport 800 pixels high
    // moves by 775.
    const double page = view.viewport()->height() - kArrowStep;
    // Even a key that ends up ignored below clears the target.
    view._navigationTarget.reset();
    // Steps add up: a press while the last one is still moving goes on from where it will end.
    switch (action) {
    case Action::nextScreen:
        view._navigator.scrollVertically(page, true);
        break;
    case Action::previousScreen:
        view._navigator.scrollVertically(-page, true);
        break;
    case Action::nextPage:
    case Action::previousPage: {
        // The sign serves both outcomes: previousPage asks for a turn of -1, or scrolls 25 pixels
        // to the left.
        const int step = action == Action::nextPage ? 1 : -1;
        // With nothing to scroll sideways the keys turn pages, as in any reader.
        if (view.horizontalScrollBar()->maximum() == 0)
            Q_EMIT view.pageTurnRequested(step);
        else
            view._scroller->scrollBy(QPointF(step * kArrowStep, 0), false);
        break;
    }
    case Action::firstPage:
        view.goToPage(1);
        break;
    case Action::lastPage:
        // Relies on the caller giving a view that has a document.
        view.goToPage(view.document()->pageCount());
        break;
    case Action::zoomIn:
        view._controller->zoomUp();
        break;
    case Action::zoomOut:
        view._controller->zoomDown();
        break;
    case Action::lineDown:
        view._navigator.scrollVertically(kArrowStep, false);
        break;
    case Action::lineUp:
        view._navigator.scrollVertically(-kArrowStep, false);
        break;
    case Action::clearSelection:
        view.clearSelection();
        break;
    case Action::copy:
    case Action::none:
        // Not the scroll area's own handling: a navigation key the user unbound does nothing.
        event->ignore();
        break;
    }
}
