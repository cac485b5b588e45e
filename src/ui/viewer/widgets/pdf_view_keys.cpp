#include "ui/viewer/widgets/pdf_view_keys.h"

#include <QKeyEvent>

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
