/*
 * Shows the view model's books as a hand-placed grid of cards and passes user actions on to the
 * model, the importer or the tab host. Data flows one way: the model's changed signal runs _sync,
 * which reuses, makes and deletes cards, and _layoutCards then places them. Handlers that remove
 * or import a book don't touch the cards themselves; they rely on that signal. Dropped files go
 * from the drag handlers to BookImporter, while _setDragOver runs the animation whose current
 * value paintEvent draws as a blue border.
 */
#include "ui/home/bookshelf_widget.h"

#include "data/cover_loader.h"
#include "ui/common/alert_dialog.h"
#include "ui/common/tab_requests.h"
#include "ui/home/book_card.h"
#include "ui/home/import_feedback.h"
#include "ui/home/vm/book_importer.h"
#include "ui/home/vm/dashboard_view_model.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/widgets/reader_screen.h"
#include "utils/native_path.h"
#include "utils/startup_trace.h"

#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {

const QColor kDropBlue(0xFF007AFFu);

// The local files a drag carries, in their order.
QStringList droppedFiles(const QMimeData* mime) {
    QStringList paths;
    if (mime && mime->hasUrls())
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile())
                paths << NativePath::fromLocalUrl(url);
    return paths;
}

} // namespace

BookshelfWidget::BookshelfWidget(DashboardViewModel* viewModel, CoverLoader* coverLoader,
                                 QWidget* parent)
    : QWidget(parent)
    , _viewModel(viewModel)
    , _coverLoader(coverLoader)
    , _importer(new BookImporter(viewModel, this))
    , _scroll(new QScrollArea(this))
    , _grid(new QWidget)
    , _empty(new QWidget(this))
    , _dropHint(new QLabel(tr("或将 PDF 文件拖放到这里"), _empty))
    , _border(new QVariantAnimation(this)) {
    setAcceptDrops(true);
    _scroll->setWidget(_grid);
    _scroll->setWidgetResizable(false);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->viewport()->setAutoFillBackground(false);
    // setWidget switches background filling on for the widget it is given, so this has to come
    // after that call. A filled grid would hide the drop border, which is painted on this widget
    // behind its children.
    _grid->setAutoFillBackground(false);

    auto* emptyLayout = new QVBoxLayout(_empty);
    emptyLayout->addStretch(1);
    auto* hint = new QLabel(tr("书架为空，点击右上角添加书籍"), _empty);
    hint->setAlignment(Qt::AlignCenter);
    hint->setStyleSheet(QStringLiteral("color:#8E8E93;font-size:16px;"));
    emptyLayout->addWidget(hint);
    emptyLayout->addSpacing(16);
    _dropHint->setAlignment(Qt::AlignCenter);
    _dropHint->setStyleSheet(QStringLiteral("color:#007AFF;font-size:16px;font-weight:bold;"));
    _dropHint->hide();
    emptyLayout->addWidget(_dropHint);
    emptyLayout->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_scroll);
    layout->addWidget(_empty);

    _border->setStartValue(0.0);
    _border->setEndValue(1.0);
    _border->setDuration(200);
    connect(_border, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));

    connect(_viewModel, &DashboardViewModel::changed, this, &BookshelfWidget::_sync);
    connect(_importer, &BookImporter::finished, this,
            [this](BookImporter::Outcome outcome, const QString& name, const QString& path) {
                showImportOutcome(this, outcome, name, path);
            });
    _sync();
}

QList<BookCard*> BookshelfWidget::cards() const {
    return _order;
}

// Rounds up, so cells shrink to fill the row: width 1000 leaves 968 between the margins, 968 / 216
// is 4.48, which gives 5 columns. The lower bounds keep even width 0 at one column, so callers can
// divide by the result.
int BookshelfWidget::columnsFor(int width) {
    const int usable = std::max(1, width - 2 * kSpacing);
    return std::max(1, int(std::ceil(double(usable) / (kMaxCellWidth + kSpacing))));
}

// Shares out what the gaps leave: at width 1000, (968 - 4 * 16) / 5 is 180 in whole pixels, and
// 180 / 0.7 makes the cell 257 high.
QSize BookshelfWidget::cellSizeFor(int width) {
    const int usable = std::max(1, width - 2 * kSpacing);
    const int columns = columnsFor(width);
    const int cellWidth = std::max(1, (usable - (columns - 1) * kSpacing) / columns);
    return {cellWidth, int(cellWidth / kAspect)};
}

// Matches cards to books by the Book's address. Each card found is taken out of _cards, so
// whatever is left after the loop belongs to books that have gone and is deleted.
void BookshelfWidget::_sync() {
    const QList<BookPtr>& books = _viewModel->books();
    QHash<Book*, BookCard*> kept;
    _order.clear();
    for (const BookPtr& book : books) {
        BookCard* card = _cards.take(book.get());
        if (!card) {
            card = new BookCard(book, _coverLoader, _grid);
            // The captured BookPtr keeps the book alive as long as its card's connections, so the
            // address used as the key can't pass to a new book while the old card exists.
            connect(card, &BookCard::clicked, this, [this, book] { openBook(book, _viewModel); });
            connect(card, &BookCard::showInFolderRequested, this, [book] {
                QDesktopServices::openUrl(
                    QUrl::fromLocalFile(QFileInfo(book->path).absolutePath()));
            });
            connect(card, &BookCard::removeRequested, this, [this, book] { _askToRemove(book); });
            connect(card, &BookCard::moveFocusRequested, this,
                    [this, card](int dx, int dy) { _moveFocus(card, dx, dy); });
        } else {
            card->refresh();
        }
        kept.insert(book.get(), card);
        _order << card;
    }
    qDeleteAll(_cards); // books no longer on the shelf
    _cards = kept;
    _scroll->setVisible(!books.isEmpty());
    _empty->setVisible(books.isEmpty());
    _layoutCards();
}

void BookshelfWidget::_layoutCards() {
    const int width = _scroll->viewport()->width();
    const int columns = columnsFor(width);
    const QSize cell = cellSizeFor(width);
    for (int i = 0; i < _order.size(); ++i) {
        const int row = i / columns, column = i % columns;
        _order[i]->setGeometry(kSpacing + column * (cell.width() + kSpacing),
                               kSpacing + row * (cell.height() + kSpacing), cell.width(),
                               cell.height());
        _order[i]->show();
    }
    // Rounds up to whole rows: 7 cards in 5 columns make (7 + 4) / 5 = 2. With no cards, only the
    // two margins remain as height.
    const int rows = (int(_order.size()) + columns - 1) / columns;
    _grid->resize(width, 2 * kSpacing + rows * cell.height() + std::max(0, rows - 1) * kSpacing);
}

void BookshelfWidget::_moveFocus(BookCard* from, int dx, int dy) {
    const int index = int(_order.indexOf(from));
    // One step down adds a full row: with 7 cards in 5 columns, Down from index 1 reaches 6, while
    // Down from 3 would be 8 and does nothing. A card not in _order has index -1, tested
    // separately because a step right from it would give a valid 0.
    const int target = index + dx + dy * columnsFor(_scroll->viewport()->width());
    // Left and Right run on across row ends; Up and Down stop at the first and last row.
    if (index < 0 || target < 0 || target >= _order.size())
        return;
    _order[target]->setFocus(Qt::TabFocusReason);
    _scroll->ensureWidgetVisible(_order[target], 0, kSpacing);
}

void BookshelfWidget::resizeEvent(QResizeEvent*) {
    _layoutCards();
}

QWidget* BookshelfWidget::openBook(const BookPtr& book, DashboardViewModel* shelf) {
    return TabRequests::installed()->openDocument(
        [book, shelf] {
            auto* screen = new ReaderScreen(book);
            StartupTrace::mark("reader tab built");
            connect(screen->readerViewModel(), &ReaderViewModel::readingPositionChanged, shelf,
                    &DashboardViewModel::readingPositionChanged);
            shelf->readingPositionChanged(); // opening it set its last-read time
            return screen;
        },
        book->name, book->path);
}

void BookshelfWidget::_askToRemove(const BookPtr& book) {
    auto* ask = new QMessageBox(QMessageBox::Question, tr("从书架移除"),
                                tr("从书架移除《%1》？文件和批注仍保留在磁盘上。").arg(book->name),
                                QMessageBox::NoButton, this);
    ask->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* remove = ask->addButton(tr("移除"), QMessageBox::AcceptRole);
    ask->setDefaultButton(ask->addButton(tr("取消"), QMessageBox::RejectRole));
    // open() below returns at once, so the answer arrives through this signal. The lambda copies
    // book because the reference passed in can belong to a card's connection, and that card may be
    // deleted while the question is still up.
    connect(remove, &QPushButton::clicked, this, [this, book] { _removeBook(book); });
    ask->open();
}

void BookshelfWidget::_removeBook(const BookPtr& book) {
    // The book has to leave the list before the search below; otherwise it would match its own md5
    // and the cover would always count as shared.
    if (!_viewModel->removeBook(book))
        return;
    // Two books with the same content share one cover: it goes with the last of them.
    const bool shared = std::any_of(_viewModel->books().begin(), _viewModel->books().end(),
                                    [&](const BookPtr& b) { return b->md5 == book->md5; });
    if (!shared && _coverLoader)
        _coverLoader->cache().remove(book->md5);
}

void BookshelfWidget::_setDragOver(bool over) {
    if (over == _dragOver)
        return;
    _dragOver = over;
    _dropHint->setVisible(over);
    // The direction is set first because start() begins at the end that the direction calls for. A
    // running animation is only turned round, so a quick leave fades from the strength reached so
    // far.
    _border->setDirection(over ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    if (_border->state() != QAbstractAnimation::Running)
        _border->start();
    update();
}

// Takes any drag with at least one local file, whatever its type; sorting out the PDFs waits for
// the drop. The copy action tells the source to keep its files.
void BookshelfWidget::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedFiles(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    _setDragOver(true);
}

void BookshelfWidget::dragMoveEvent(QDragMoveEvent* event) {
    if (droppedFiles(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void BookshelfWidget::dragLeaveEvent(QDragLeaveEvent*) {
    _setDragOver(false);
}

void BookshelfWidget::dropEvent(QDropEvent* event) {
    // Qt sends no leave event after a drop, so the highlight must go off here, before the early
    // return.
    _setDragOver(false);
    const QStringList paths = droppedFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Every PDF goes on the shelf; other files are named once, in one alert, after the others.
    bool unsupported = false;
    // Only the name's ending is tested here, in any letter case, so A.PDF passes; the importer
    // looks at the contents later.
    for (const QString& path : paths) {
        if (path.toLower().endsWith(QStringLiteral(".pdf")))
            _importer->importBook(path, BookImporter::droppedName(path), QStringLiteral("PDF"));
        else
            unsupported = true;
    }
    if (unsupported)
        AlertDialog::showAlert(this, tr("不支持的文件格式"), tr("只支持 PDF 文件格式。"));
}

void BookshelfWidget::paintEvent(QPaintEvent*) {
    const qreal strength = _border->currentValue().isValid() ? _border->currentValue().toDouble()
                                                             : (_dragOver ? 1.0 : 0.0);
    if (strength <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor color = kDropBlue;
    color.setAlphaF(strength);
    p.setPen(QPen(color, 2));
    p.setBrush(Qt::NoBrush);
    // Inset by half the pen's width, so the line is not cut off at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
}
