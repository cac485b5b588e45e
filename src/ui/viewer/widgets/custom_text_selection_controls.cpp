/*
 * Floats a row of buttons by the selected text to mark, copy or translate it. The view drives it:
 * a finished selection places and shows the toolbar, while a changed selection or any scrolling
 * hides it. Marks go through the marker model, which holds the selected ranges, whereas copying
 * and translating take the text from the view.
 */
#include "ui/viewer/widgets/custom_text_selection_controls.h"

#include "ui/common/bound_shortcut.h"

#include "translation/controllers/translator_controller.h"
#include "ui/common/app_theme.h"
#include "ui/common/icon_button.h"
#include "ui/common/icons.h"
#include "ui/overlay_marker/marker_view_model.h"
#include "ui/viewer/widgets/pdf_view.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kIconSize = 18;
constexpr int kGapAbove = 8;
constexpr int kGapBelow = 20;

} // namespace

CustomTextSelectionControls::CustomTextSelectionControls(PdfView* view,
                                                         MarkerViewModel* markerViewModel)
    // On the viewport: the scroll area's accessible side lists only its viewport and scroll bars,
    // so a toolbar beside them would be out of a screen reader's reach.
    : QFrame(view->viewport())
    , _view(view)
    , _markerViewModel(markerViewModel) {
    setObjectName(QStringLiteral("selectionToolbar"));
    setAccessibleName(tr("选择工具栏"));
    AppTheme::follow(this, [this] {
        const ColorScheme& theme = AppTheme::current();
        // The background is tied to the object name set above, so the buttons inside do not take
        // it over; the two names must stay the same.
        setStyleSheet(QStringLiteral("#selectionToolbar{background:%1;border-radius:4px;}"
                                     "QToolButton{border:none;border-radius:4px;padding:4px 6px;"
                                     "color:%2;font-size:13px;}"
                                     "QToolButton:hover,QToolButton:focus{background:%3;}")
                          .arg(theme.surfaceContainerLowest.name(), theme.onSurface.name(),
                               theme.surfaceContainerHigh.name()));
    });
    // A card of elevation 2.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 70));
    setGraphicsEffect(shadow);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(2);
    // The label doubles as the key by which button() finds a button, so callers have to pass the
    // translated text. The action is auto because each lambda has a type of its own.
    auto add = [&](char16_t glyph, const QString& label, auto action) {
        QToolButton* b =
            makeIconButton(glyph, &ColorScheme::onSurfaceVariant, kIconSize, label, this);
        b->setText(label);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // Tab reaches the buttons, but a mouse click on one does not take the focus from the view.
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QToolButton::clicked, this, action);
        row->addWidget(b);
    };
    add(Icons::borderColor, tr("高亮"), [this] { _mark(MarkerType::highlight); });
    add(Icons::formatUnderlined, tr("下划线"), [this] { _mark(MarkerType::underline); });
    add(Icons::formatStrikethrough, tr("删除线"), [this] { _mark(MarkerType::strikethrough); });
    add(Icons::contentCopy, tr("复制"), [this] { _copy(); });
    add(Icons::translate, tr("翻译"), [this] { _translate(); });
    hide();

    connect(view, &PdfView::selectionFinished, this, &CustomTextSelectionControls::buildToolbar);
    // The toolbar sits at fixed viewport pixels and would not move along with the text, so
    // scrolling hides it as a new selection does.
    connect(view, &PdfView::selectionChanged, this, &QWidget::hide);
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &QWidget::hide);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &QWidget::hide);
    // The shortcut the settings screen lists for highlighting.
    QShortcut* highlight =
        boundShortcut(QStringLiteral("highlight"), view, Qt::WidgetWithChildrenShortcut);
    // The key calls _mark directly, so it works with the toolbar hidden as long as the focus is in
    // the view and a range is selected.
    connect(highlight, &QShortcut::activated, this, [this] { _mark(MarkerType::highlight); });
}

QToolButton* CustomTextSelectionControls::button(const QString& label) const {
    for (QToolButton* b : findChildren<QToolButton*>())
        if (b->text() == label)
            return b;
    return nullptr;
}

void CustomTextSelectionControls::buildToolbar(const QRect& selection) {
    if (!selection.isValid())
        return;
    // The size has to be settled first, as the placing below reads width() and height().
    adjustSize();
    const QRect area = _view->viewport()->rect();
    const QPoint topLeft = area.topLeft() + selection.topLeft();
    const QPoint bottom = area.topLeft() + selection.bottomLeft();
    const int centre = area.left() + selection.center().x();
    // A toolbar 40 high over a selection that starts at 100 goes to 100 - 8 - 40 = 52. For one
    // from 30 to 50 that gives -18, above the viewport, so it goes below instead, at 50 + 20 = 70.
    int y = topLeft.y() - kGapAbove - height();
    if (y < area.top())
        y = bottom.y() + kGapBelow;
    // Centred on the selection but kept inside: a toolbar 300 wide around 100 would start at -50
    // and moves to 0. The max keeps the upper limit from falling under the lower one, which
    // std::clamp does not allow, when the viewport is narrower than the toolbar.
    const int x = std::clamp(centre - width() / 2, area.left(),
                             std::max(area.left(), area.right() - width()));
    // A selection that fills the viewport leaves no room on either side; the toolbar is then held
    // at the edge, over the text.
    y = std::clamp(y, area.top(), std::max(area.top(), area.bottom() - height()));
    move(x, y);
    show();
    raise();
}

void CustomTextSelectionControls::_mark(MarkerType kind) {
    // Needed for the shortcut as well, which can fire with nothing selected.
    if (_markerViewModel->selectedRanges().isEmpty())
        return;
    _markerViewModel->applyMark(kind);
    hide();
}

void CustomTextSelectionControls::_copy() {
    const QString text = _view->selectedText();
    // An empty selection leaves the clipboard's content alone; the toolbar is hidden either way.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
    hide();
}

void CustomTextSelectionControls::_translate() {
    const QString text = _view->selectedText();
    // Without text neither the panel is asked for nor the translator started, and the toolbar
    // stays as it is.
    if (text.isEmpty())
        return;
    // The panel first: it shows the run that the text starts.
    Q_EMIT translationRequested();
    TranslatorController::_instance().setSelectedTextFromPdfReader(text);
    hide();
}
