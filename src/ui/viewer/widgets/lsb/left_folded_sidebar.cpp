/*
 * Builds a strip of buttons and labels that drives the reader and side models and shows the
 * reader's state. Buttons and shortcuts call the models or the view controller; their signals come
 * back to _refresh, which rewrites the page, count, zoom and layout icon. The page field is the
 * one place with input of its own: while it has the focus _refresh leaves its text alone, and it
 * gets the current page back when the edit ends. Page colours take another path, through the saved
 * settings and their shared notifier.
 */
#include "ui/viewer/widgets/lsb/left_folded_sidebar.h"

#include "ui/common/bound_shortcut.h"

#include "data/app_settings.h"

#include "ui/common/app_theme.h"
#include "ui/common/icon_button.h"
#include "ui/common/icons.h"
#include "ui/common/short_message.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/vm/side_view_model.h"
#include "utils/number_text.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kIconSize = 16;
constexpr int kButtonSize = 29;
constexpr int kGap = 16;

// Text in the theme's colour for text, as the application palette gives it.
QLabel* makeLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAccessibleName(name);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    return label;
}

QWidget* makeDivider(QWidget* parent) {
    auto* divider = new QWidget(parent);
    divider->setFixedSize(20, 1);
    divider->setAutoFillBackground(true);
    // QColor ignores the alpha byte of a plain RGB value, so the opacity is set separately below.
    QColor grey(0xFF9E9E9Eu);
    grey.setAlphaF(0.3);
    QPalette palette = divider->palette();
    palette.setColor(QPalette::Window, grey);
    divider->setPalette(palette);
    return divider;
}

// The zoom as the rail shows it: percent, truncated, then " %".
QString zoomText(double zoom) {
    // The small nudge keeps exact percentages whole: 0.29 * 100 is 28.999… in binary.
    const auto percent = static_cast<long long>(std::floor(zoom * 100 + 1e-9));
    // A zoom of 1.256 gives 125.6, which is shown as "125 %".
    return QString::number(percent) + QStringLiteral(" %");
}

// A page colour choice as the settings screen names it.
QString shownChoice(const QString& choice) {
    // The texts are looked up in the "SettingsScreen" context; tr() in this class would search its
    // own context instead.
    return QCoreApplication::translate("SettingsScreen", choice.toUtf8().constData());
}

} // namespace

LeftFoldedSidebar::LeftFoldedSidebar(ReaderViewModel* reader, SideViewModel* side, QWidget* parent)
    : HoverStrip(kCollapsedWidth, kExpandedWidth, parent)
    , _reader(reader)
    , _side(side) {
    setBorder(Qt::RightEdge);

    auto* column = new QVBoxLayout(content());
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(4);

    const struct {
        char16_t glyph;
        QString name;
        int index;
    } panels[] = {
        {Icons::search, tr("搜索"), SideViewModel::kSearchPanel},
        {Icons::toc, tr("目录"), SideViewModel::kOutlinePanel},
        {Icons::gridView, tr("缩略图"), SideViewModel::kThumbnailPanel},
        {Icons::comment, tr("批注"), SideViewModel::kCommentPanel},
    };
    // The index is copied into each handler, because the array and the loop variable are gone by
    // the time a button is clicked.
    for (const auto& panel : panels)
        connect(_addButton(panel.glyph, panel.name), &QToolButton::clicked, this,
                [this, index = panel.index] { _side->toggleOutline(index); });
    // The stretch takes up the spare height, which pushes everything added after it to the bottom.
    column->addStretch(1);
    column->addWidget(makeDivider(content()), 0, Qt::AlignHCenter);
    column->addSpacing(kGap);

    connect(_addButton(Icons::keyboardArrowUp, tr("上一页")), &QToolButton::clicked, _reader,
            &ReaderViewModel::goToPreviousPage);
    _page = new QLineEdit(content());
    _page->setAccessibleName(tr("当前页"));
    _page->setAlignment(Qt::AlignCenter);
    _page->setFrame(false);
    _page->setFixedWidth(kExpandedWidth - 4);
    QFont pageFont = _page->font();
    pageFont.setPixelSize(12);
    _page->setFont(pageFont);
    // On Enter, returnPressed comes before editingFinished, so the typed page is read before
    // _refresh can replace the text.
    connect(_page, &QLineEdit::returnPressed, this, &LeftFoldedSidebar::_goToTypedPage);
    // Losing the focus also ends the edit, so a number typed but never entered gives way to the
    // current page.
    connect(_page, &QLineEdit::editingFinished, this, &LeftFoldedSidebar::_refresh);
    _page->installEventFilter(this);
    column->addWidget(_page, 0, Qt::AlignHCenter);
    _pageCount = makeLabel(tr("总页数"), content());
    column->addWidget(_pageCount);
    connect(_addButton(Icons::keyboardArrowDown, tr("下一页")), &QToolButton::clicked, _reader,
            &ReaderViewModel::goToNextPage);
    column->addSpacing(kGap);

    connect(_addButton(Icons::zoomOut, tr("缩小")), &QToolButton::clicked, _reader,
            &ReaderViewModel::zoomDown);
    _zoom = makeLabel(tr("缩放"), content());
    column->addWidget(_zoom);
    connect(_addButton(Icons::zoomIn, tr("放大")), &QToolButton::clicked, _reader,
            &ReaderViewModel::zoomUp);
    column->addSpacing(kGap);

    _layout = _addButton(Icons::article, tr("双页模式"));
    connect(_layout, &QToolButton::clicked, this,
            [this] { _reader->setDoublePageMode(!_reader->isDoublePageMode()); });
    _pageColours = _addButton(Icons::invertColors, tr("页面配色"));
    connect(_pageColours, &QToolButton::clicked, this, &LeftFoldedSidebar::_switchPageColours);
    // The notifier is shared, so a change saved elsewhere updates this button's description and
    // tooltip too.
    connect(AppSettings::notifier(), &SettingsNotifier::saved, this,
            &LeftFoldedSidebar::_showPageColours);
    _showPageColours();
    column->addSpacing(kGap);

    _addShortcuts();
    connect(_reader, &ReaderViewModel::changed, this, &LeftFoldedSidebar::_refresh);
    connect(_reader->controller(), &PdfViewController::zoomChanged, this,
            &LeftFoldedSidebar::_refresh);
    connect(_reader->controller(), &PdfViewController::ready, this, &LeftFoldedSidebar::_refresh);
    AppTheme::follow(this, [this] {
        const ColorScheme& theme = AppTheme::current();
        setBackground(theme.surfaceContainerLow);
        // Named colours: a style sheet keeps the palette it was polished with.
        _page->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;color:%1;}"
                                            "QLineEdit:focus{background:%2;}")
                                 .arg(theme.onSurface.name(), theme.surfaceContainerLowest.name()));
        // The layout icon is drawn in a theme colour, so it has to be made again when the theme
        // changes.
        _refresh();
        update();
    });
}

QToolButton* LeftFoldedSidebar::_addButton(char16_t glyph, const QString& name) {
    // The button is appended to the column, so the order of the calls in the constructor is the
    // order on the rail.
    QToolButton* button =
        makeIconButton(glyph, &ColorScheme::onSurface, kIconSize, name, content());
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setToolTip(name);
    content()->layout()->addWidget(button);
    content()->layout()->setAlignment(button, Qt::AlignHCenter);
    return button;
}

void LeftFoldedSidebar::_addShortcuts() {
    const auto add = [this](const QString& actionId, auto action) {
        connect(boundShortcut(actionId, this), &QShortcut::activated, this, action);
    };
    add(QStringLiteral("goToPage"), [this] {
        setExpanded(true);
        _page->setFocus(Qt::ShortcutFocusReason);
        // With the old number selected, the first digit typed replaces it.
        _page->selectAll();
    });
    // Asks for the panel to be shown, whereas the search button on the rail calls toggleOutline.
    add(QStringLiteral("openSearch"),
        [this] { _side->showLeftPanel(SideViewModel::kSearchPanel); });
    add(QStringLiteral("fitWidth"), [this] { _reader->controller()->fitWidth(); });
    add(QStringLiteral("actualSize"), [this] { _reader->controller()->setZoom(1.0); });
    // Back and forward through the places that links, the outline and typed pages left.
    add(QStringLiteral("goBack"), [this] { _reader->controller()->goBack(); });
    add(QStringLiteral("goForward"), [this] { _reader->controller()->goForward(); });
    add(QStringLiteral("pageColours"), [this] { _switchPageColours(); });
}

void LeftFoldedSidebar::_switchPageColours() {
    // The settings are loaded afresh and one field is changed, so the save carries the other
    // stored values along.
    AppSettings settings = AppSettings::load();
    settings.pageColours = AppSettings::pageColoursAfter(settings.pageColours);
    if (const std::optional<QString> failure = settings.save()) {
        ShortMessage::showMessage(window(), tr("无法保存设置: %1").arg(*failure));
        return;
    }
    // Sent only after a successful save, because listeners such as _showPageColours read the
    // settings back from storage.
    Q_EMIT AppSettings::notifier()->saved();
    ShortMessage::showMessage(window(), tr("页面配色：%1").arg(shownChoice(settings.pageColours)));
}

void LeftFoldedSidebar::_goToTypedPage() {
    const PdfViewController* controller = _reader->controller();
    // The page count comes from the document, so nothing can be checked before it is ready; the
    // typed text then stays.
    if (!controller->isReady())
        return;
    const int count = controller->document()->pageCount();
    bool isNumber = false;
    // Text that is empty, not a number or too large for an int leaves isNumber false. In a
    // document of 12 pages " 7 " is accepted, while "0", "13" and "abc" bring the message.
    const int page = _page->text().trimmed().toInt(&isNumber);
    if (!isNumber || page < 1 || page > count) {
        ShortMessage::showMessage(window(), tr("没有这一页：请输入 1 到 %1 之间的页码").arg(count));
        // The field still has the focus here, so _refresh would not restore the number; this call
        // writes it regardless.
        _showCurrentPage();
        _page->selectAll();
        return;
    }
    _reader->controller()->jumpToPage(page);
    // Giving up the focus lets _refresh write to the field again as the reader moves on.
    _page->clearFocus();
}

bool LeftFoldedSidebar::eventFilter(QObject* watched, QEvent* event) {
    // Escape leaves the page field as it was, before any screen-wide use of the key.
    if (watched == _page &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Qt sends ShortcutOverride before it tries shortcuts. Accepting it makes Escape arrive
        // here as an ordinary key press, and the field is reset on that second event.
        event->accept();
        if (event->type() == QEvent::KeyPress) {
            _showCurrentPage();
            _page->clearFocus();
        }
        return true;
    }
    return HoverStrip::eventFilter(watched, event);
}

void LeftFoldedSidebar::_showCurrentPage() {
    _page->setText(QString::number(_reader->currentBook->lastReadPage));
}

void LeftFoldedSidebar::_refresh() {
    const QString page = QString::number(_reader->currentBook->lastReadPage);
    // Scrolling or zooming during an edit must not overwrite what is being typed.
    if (!_page->hasFocus())
        _page->setText(page);
    const PdfViewController* controller = _reader->controller();
    const QString total =
        controller->isReady() ? spacedNumber(controller->document()->pageCount()) : QString();
    // Until the document is ready the count is blank and the tooltip holds the page alone; after
    // that page 5 of 12 gives "/ 12" here and "5 / 12" in the tooltip.
    _pageCount->setText(total.isEmpty() ? QString() : QStringLiteral("/ ") + total);
    const QString place = total.isEmpty() ? page : page + QStringLiteral(" / ") + total;
    _page->setAccessibleDescription(place);
    _page->setToolTip(place);
    _zoom->setText(zoomText(controller->zoom()));
    _zoom->setAccessibleDescription(_zoom->text());
    const bool doublePage = _reader->isDoublePageMode();
    _layout->setIcon(Icons::icon(doublePage ? Icons::menuBook : Icons::article,
                                 AppTheme::current().onSurface, kIconSize));
}

void LeftFoldedSidebar::_showPageColours() {
    // Read from the saved settings rather than from the reader, so the text matches what the next
    // switch starts from.
    const QString colours = shownChoice(AppSettings::load().pageColours);
    _pageColours->setAccessibleDescription(colours);
    _pageColours->setToolTip(tr("页面配色：%1").arg(colours));
}
