/*
 * Ties the search field and its results to the state of the side panel. Side model changes reach
 * _followSide, which starts or ends the search when the panel opens or closes, and a repeated
 * request for the open panel just moves the focus. Shortcuts step through the matches by way of
 * the result view.
 */
#include "ui/viewer/widgets/lsb/search_panel.h"

#include "ui/common/bound_shortcut.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/vm/side_view_model.h"
#include "ui/viewer/widgets/lsb/search_bar.h"
#include "ui/viewer/widgets/lsb/search_section.h"
#include "ui/viewer/widgets/lsb/text_search_view.h"

#include <QHBoxLayout>
#include <QShortcut>
#include <QVBoxLayout>

SearchPanel::SearchPanel(ReaderViewModel* reader, SideViewModel* side, QWidget* parent)
    : QWidget(parent)
    , _reader(reader)
    , _side(side)
    , _field(new SearchBar(reader, this))
    , _section(new SearchSection(reader, this)) {
    setObjectName(QStringLiteral("searchPanel"));
    auto* barRow = new QHBoxLayout;
    barRow->setContentsMargins(16, 0, 16, 0);
    barRow->addWidget(_field);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 0);
    column->setSpacing(8);
    column->addLayout(barRow);
    column->addWidget(_section, 1);
    column->addStretch(0); // keeps the field at the top while there are no results
    _addShortcuts();
    connect(side, &SideViewModel::changed, this, &SearchPanel::_followSide);
    // _followSide returns early when the panel is already open, so this connection is what brings
    // the focus back on a repeated request.
    connect(side, &SideViewModel::leftPanelRequested, this, [this](int index) {
        if (index == SideViewModel::kSearchPanel)
            _focusField();
    });
    // Picks up a panel that is already open at construction, for which no change signal would
    // come.
    _followSide();
}

void SearchPanel::_addShortcuts() {
    const auto add = [this](const QString& actionId, QWidget* parent, Qt::ShortcutContext context,
                            auto action) {
        connect(boundShortcut(actionId, parent, context), &QShortcut::activated, this, action);
    };
    add(QStringLiteral("nextMatch"), this, Qt::WindowShortcut, [this] { _goToMatch(true); });
    add(QStringLiteral("previousMatch"), this, Qt::WindowShortcut, [this] { _goToMatch(false); });
    // Bound to the field alone, so these keys keep their usual meaning in other widgets.
    add(QStringLiteral("nextMatchInField"), _field, Qt::WidgetShortcut,
        [this] { _goToMatch(true); });
    add(QStringLiteral("previousMatchInField"), _field, Qt::WidgetShortcut,
        [this] { _goToMatch(false); });
    add(QStringLiteral("closeSearch"), this, Qt::WidgetWithChildrenShortcut, [this] {
        // Toggling a closed panel would open it, hence the check.
        if (_open)
            _side->toggleOutline(SideViewModel::kSearchPanel);
    });
}

// The section keeps its view after a search ends, so the view's existence alone does not mean
// there are matches to step through.
void SearchPanel::_goToMatch(bool next) {
    if (TextSearchView* view = _section->view(); view && _reader->isSearchActive())
        next ? view->goToNextMatch() : view->goToPreviousMatch();
}

void SearchPanel::_followSide() {
    const bool open =
        _side->leftPanelVisible() && _side->leftPanelIndex() == SideViewModel::kSearchPanel;
    if (open == _open)
        return;
    _open = open;
    // The field keeps its text; the search, and its marks on the pages, go with the panel.
    if (!_field->text().isEmpty())
        _reader->toggleSearch(open ? _field->text() : QString());
    if (open)
        _focusField();
}

void SearchPanel::_focusField() {
    if (!isVisible()) {
        // A hidden panel cannot take the focus yet; showEvent finishes the job. The flag is
        // cleared there, so a later plain show leaves the focus alone.
        _focusWhenShown = true;
        return;
    }
    _focusWhenShown = false;
    _field->setFocus(Qt::ShortcutFocusReason);
    _field->selectAll();
}

void SearchPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_focusWhenShown)
        _focusField();
}
