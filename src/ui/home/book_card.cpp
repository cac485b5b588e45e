/*
 * Paints a whole shelf card by hand in paintEvent and turns mouse, key, menu and screen-reader
 * input into signals; opening or removing the book is left to whoever listens. The cover draws
 * through the card's own painter and so follows its scaling. Hovering runs one animation whose
 * current value drives both growth and shadow, and each new value asks for a repaint. refresh()
 * sets the missing-file flag that painting reads; the constructor calls it once, and after that
 * the flag changes only when it is called again.
 */
#include "ui/home/book_card.h"

#include "ui/common/app_theme.h"
#include "ui/common/icons.h"
#include "ui/home/cover.h"
#include "utils/native_path.h"

#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {

constexpr qreal kRadius = 12;
constexpr int kFooterPadding = 12;
constexpr int kNameHeight = 20;
constexpr int kRowGap = 6;
constexpr int kRowHeight = 16;
// 12 + 20 + 6 + 16 + 12 = 66 px.
constexpr int kFooterHeight = kFooterPadding + kNameHeight + kRowGap + kRowHeight + kFooterPadding;
constexpr qreal kHoverScale = 1.02;

QFont pixelFont(int size, QFont::Weight weight = QFont::Normal) {
    QFont f;
    f.setPixelSize(size);
    f.setWeight(weight);
    return f;
}

// A card as assistive technology sees it: a push button named by its book; pressing it opens
// the book as a click does.
class BookCardAccessible : public QAccessibleWidget {
public:
    explicit BookCardAccessible(BookCard* card)
        : QAccessibleWidget(card, QAccessible::Button) {}

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        // A plain QWidget has no click(), so the signal is emitted directly.
        if (name == pressAction())
            Q_EMIT static_cast<BookCard*>(widget())->clicked();
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface* bookCardAccessible(const QString&, QObject* object) {
    if (auto* card = qobject_cast<BookCard*>(object))
        return new BookCardAccessible(card);
    return nullptr;
}

} // namespace

// `book` must not be null. It is moved into _book first, so the cover has to take its path from
// _book; this relies on _book being declared before _cover in the class.
BookCard::BookCard(BookPtr book, CoverLoader* loader, QWidget* parent)
    : QWidget(parent)
    , _book(std::move(book))
    , _cover(new Cover(loader, _book->path, this))
    , _scale(new QVariantAnimation(this)) {
    // Installed once for all cards, and before the accessible name is set, since that can already
    // ask for the card's interface.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(bookCardAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setAccessibleName(_book->name);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    _scale->setStartValue(1.0);
    _scale->setEndValue(kHoverScale);
    _scale->setDuration(200);
    _scale->setEasingCurve(QEasingCurve::InOutQuad);
    connect(_scale, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(_cover, &Cover::changed, this, qOverload<>(&QWidget::update));
    refresh();
}

void BookCard::refresh() {
    const bool missing = !NativePath::info(_book->path).exists;
    setAccessibleDescription(missing ? tr("找不到文件") : QString());
    // Repaints only when the answer changes, so refreshing a whole shelf costs little drawing.
    if (missing != _fileMissing) {
        _fileMissing = missing;
        update();
    }
}

void BookCard::contextMenuEvent(QContextMenuEvent* event) {
    // popup() returns at once, so the menu lives on the heap and deletes itself when closed.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(_book->name);
    connect(menu->addAction(tr("打开")), &QAction::triggered, this, &BookCard::clicked);
    connect(menu->addAction(tr("在文件夹中显示")), &QAction::triggered, this,
            &BookCard::showInFolderRequested);
    connect(menu->addAction(tr("从书架移除")), &QAction::triggered, this,
            &BookCard::removeRequested);
    // The Menu key puts the menu over the card, a click where the pointer is.
    const QPoint at = event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                  : mapToGlobal(rect().center());
    menu->popup(at);
}

// Month and day are padded to two digits: 7 March 2024 gives 2024-03-07.
QString BookCard::_formatDate(const DateTime& time) {
    const QDate d = time.toQDateTime().date();
    return QString::number(d.year()) + '-' + QString::number(d.month()).rightJustified(2, '0') +
           '-' + QString::number(d.day()).rightJustified(2, '0');
}

// Units are powers of 1024: 1023 gives "1023 B", 1536 gives "1.5 KB" and 1572864 gives "1.5 MB".
QString BookCard::_formatFileSize(qint64 bytes) {
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" B");
    if (bytes >= 1024 * 1024)
        return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
    return QString::number(double(bytes) / 1024.0, 'f', 1) + QStringLiteral(" KB");
}

QString BookCard::sizeText(const Book& book) {
    if (book.fileSize.isEmpty())
        return {};
    bool ok = false;
    const qint64 bytes = book.fileSize.toLongLong(&ok);
    return _formatFileSize(ok ? bytes : 0);
}

void BookCard::_setHovered(bool hovered) {
    if (hovered == _hovered)
        return;
    _hovered = hovered;
    // Turning a running animation round makes it go back from its present value, so a pointer that
    // leaves halfway causes no jump. A stopped one must be started; backward, it begins at the end
    // value.
    _scale->setDirection(hovered ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    if (_scale->state() != QAbstractAnimation::Running)
        _scale->start();
    // The border colour depends on _hovered, not on the animation, so it changes at once.
    update();
}

void BookCard::enterEvent(QEnterEvent*) {
    _setHovered(true);
}
void BookCard::leaveEvent(QEvent*) {
    _setHovered(false);
}

void BookCard::mouseReleaseEvent(QMouseEvent* event) {
    // The release comes to the card that took the press, even with the pointer outside it; the
    // check lets the user drag off to cancel.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void BookCard::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Q_EMIT clicked();
        return;
    case Qt::Key_Left:
        Q_EMIT moveFocusRequested(-1, 0);
        return;
    case Qt::Key_Right:
        Q_EMIT moveFocusRequested(1, 0);
        return;
    case Qt::Key_Up:
        Q_EMIT moveFocusRequested(0, -1);
        return;
    case Qt::Key_Down:
        Q_EMIT moveFocusRequested(0, 1);
        return;
    default:
        // The base class ignores keys it does not use, so they travel on to the parent widget.
        QWidget::keyPressEvent(event);
    }
}

void BookCard::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void BookCard::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void BookCard::paintEvent(QPaintEvent*) {
    const ColorScheme& theme = AppTheme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    // The card is drawn a few pixels inside the widget so that the shadow and the hover growth
    // stay within it.
    const qreal scale = _scale->currentValue().isValid() ? _scale->currentValue().toDouble() : 1.0;
    // The bottom margin is the largest because the shadow falls downward: at full hover, before
    // scaling, it reaches 4 px past the sides but 8 px below the card.
    const QRectF card = QRectF(rect()).adjusted(5, 3, -5, -9);
    // Moving the origin to the centre and back makes the card grow evenly on all sides, not away
    // from its top left corner.
    p.translate(card.center());
    p.scale(scale, scale);
    p.translate(-card.center());

    // Maps the scale 1.0 to 1.02 onto 0 to 1. At 1.01 hover is 0.5, which gives an offset of 3 and
    // a blur of 6.
    const qreal hover = (scale - 1.0) / (kHoverScale - 1.0);
    const qreal offset = 2 + 2 * hover, blur = 4 + 4 * hover;
    QColor shadow = theme.shadow;
    // Stacks faint rounded rectangles from the largest inward. They overlap most near the card, so
    // the shadow fades outward; at rest it is 4 layers of 0.02 opacity, and the total stays near
    // 0.08 whatever the blur.
    for (int i = int(blur); i > 0; --i) {
        shadow.setAlphaF(0.08 / blur);
        p.setPen(Qt::NoPen);
        p.setBrush(shadow);
        p.drawRoundedRect(card.translated(0, offset).adjusted(-i / 2.0, -i / 2.0, i / 2.0, i / 2.0),
                          kRadius + i / 2.0, kRadius + i / 2.0);
    }
    QColor border = _hovered ? theme.primary : theme.outlineVariant;
    border.setAlphaF(_hovered ? 0.2 : 0.5);
    p.setBrush(theme.surfaceContainerLowest);
    p.setPen(QPen(border, 1));
    // The half-pixel inset puts the 1 px pen on whole pixels when unscaled; on the edge itself it
    // would smear over two.
    p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    if (hasFocus()) {
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(theme.primary, 2));
        // The 2 px ring runs from 0.5 to 2.5 px outside the card; the radius grows by the same 1.5
        // to keep the corners parallel.
        p.drawRoundedRect(card.adjusted(-1.5, -1.5, 1.5, 1.5), kRadius + 1.5, kRadius + 1.5);
        p.restore();
    }

    // Leaves 1 px for the border at the top and sides. The area ends exactly kFooterHeight above
    // the card's bottom, since the 1 px taken off the height makes up for the lowered top.
    const QRectF coverArea(card.left() + 1, card.top() + 1, card.width() - 2,
                           card.height() - kFooterHeight - 1);
    _cover->paint(p, coverArea);
    if (_fileMissing) {
        QRectF banner = coverArea;
        banner.setTop(coverArea.bottom() - 32);
        p.fillRect(banner, QColor(0, 0, 0, 150));
        p.setPen(Qt::white);
        p.setFont(pixelFont(13, QFont::Medium));
        p.drawText(banner, Qt::AlignCenter, tr("找不到文件"));
    }

    const qreal left = card.left() + kFooterPadding;
    const qreal width = card.width() - 2 * kFooterPadding;
    // Below the cover the name takes 12 to 32 px and the row 38 to 54, which leaves the footer's
    // last 12 free.
    qreal y = coverArea.bottom() + kFooterPadding;
    p.setPen(theme.onSurface);
    // Set before the text is elided, because p.fontMetrics() measures with the painter's current
    // font.
    p.setFont(pixelFont(14, QFont::Medium));
    p.drawText(QRectF(left, y, width, kNameHeight), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(_book->name, Qt::ElideRight, int(width)));
    y += kNameHeight + kRowGap;

    const QRectF row(left, y, width, kRowHeight);
    p.setPen(theme.onSurfaceVariant);
    p.setFont(Icons::font(12));
    p.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, QString(QChar(Icons::calendarToday)));
    p.setFont(pixelFont(12));
    // 16 px clears the 12 px calendar glyph and a 4 px gap.
    p.drawText(row.adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               _formatDate(_book->lastReadTime));
    const QString size = sizeText(*_book);
    // An unknown size drops the file icon as well; anything drawn after this point is skipped for
    // such a book.
    if (size.isEmpty())
        return;
    // Measured while the text font is still set. With the row's right edge at 200 and a text 50
    // wide, the icon ends at 146.
    const int sizeWidth = p.fontMetrics().horizontalAdvance(size);
    p.drawText(row, Qt::AlignRight | Qt::AlignVCenter, size);
    p.setFont(Icons::font(12));
    p.drawText(row.adjusted(0, 0, -sizeWidth - 4, 0), Qt::AlignRight | Qt::AlignVCenter,
               QString(QChar(Icons::insertDriveFile)));
}
