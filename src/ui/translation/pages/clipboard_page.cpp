/*
 * Shows the clipboard history as a list of wrapped text rows, or a centred message in its place.
 * reload() starts a read in the model, whose stateChanged() signal makes _showState() choose
 * between the two pages of the stack. The row delegate calls visibleLines() both for the height
 * and for painting, so the two rest on the same font and line limit. Clicking or activating a row
 * copies the model's text, not the shortened lines.
 */
#include "ui/translation/pages/clipboard_page.h"

#include "translation/pages/clipboard_list_model.h"
#include "ui/common/app_theme.h"
#include "ui/common/icons.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

constexpr char16_t kEmptyClipboardIcon = 0xe14f; // content_paste
constexpr int kTextPixelSize = 17;
// Together these cap the text laid out per row at 10 * 60 = 600 characters.
constexpr int kMaxLines = 10;
constexpr int kMaxCharsPerLine = 60;
constexpr int kRowPadding = 8;
constexpr int kRowGap = 6;

QFont rowFont() {
    QFont font = QGuiApplication::font();
    font.setPixelSize(kTextPixelSize);
    return font;
}

// Lays out at most kMaxLines lines of `text` in `width`; the last one ends with an ellipsis
// when the text goes on.
QStringList visibleLines(const QString& text, int width) {
    const QFont font = rowFont();
    const QFontMetrics metrics(font);
    // Ten lines of a 250-wide panel never hold more; a long entry is not laid out in full.
    QString shown = text.left(kMaxLines * kMaxCharsPerLine);
    // QTextLayout breaks lines at the line separator, not at a newline. Swapping one character for
    // one keeps the positions used by mid() below valid.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    while (lines.size() < kMaxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lines << shown.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator);
    }
    // Asks for one line beyond the limit just to learn whether text is left; this has to happen
    // before endLayout().
    const bool more = layout.createLine().isValid();
    layout.endLayout();
    // The ellipsis is appended first because elidedText() leaves a text that fits untouched: a
    // short last line "abc" becomes "abc…", while one that is too wide is cut.
    if (more && !lines.isEmpty())
        lines.last() =
            metrics.elidedText(lines.last() + QStringLiteral("…"), Qt::ElideRight, width);
    return lines;
}

class ClipboardRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The floor of 40 keeps the wrap width positive while the view has no width yet: 0 - 16
        // would be -16.
        const int width = std::max(40, option.rect.width() - 2 * kRowPadding);
        const int lines = int(visibleLines(index.data().toString(), width).size());
        // Three lines at a line spacing of 20 give 60 + 16 + 6 = 82. paint() takes the same 22 off
        // again, half above and half below the text.
        return {option.rect.width(),
                lines * QFontMetrics(rowFont()).lineSpacing() + 2 * kRowPadding + kRowGap};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect row = option.rect.adjusted(1, kRowGap / 2, -1, -kRowGap / 2);
        if (option.state & QStyle::State_Selected) {
            painter->setPen(QPen(AppTheme::current().primary, 1));
            // The half pixel inset puts the one pixel pen on pixel centres, so the antialiased
            // straight edges stay sharp.
            painter->drawRoundedRect(QRectF(row).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        }
        painter->setFont(rowFont());
        painter->setPen(AppTheme::current().onSurface);
        const QRect text = row.adjusted(kRowPadding, kRowPadding, -kRowPadding, -kRowPadding);
        const int lineHeight = QFontMetrics(rowFont()).lineSpacing();
        int y = text.top();
        for (const QString& line : visibleLines(index.data().toString(), text.width())) {
            painter->drawText(QRect(text.left(), y, text.width(), lineHeight),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
            y += lineHeight;
        }
        painter->restore();
    }
};

} // namespace

ClipboardPage::ClipboardPage(QWidget* parent)
    : QWidget(parent)
    , _model(new ClipboardListModel(this)) {
    _stack = new QStackedLayout(this);

    _list = new QListView(this);
    _list->setAccessibleName(tr("剪贴板历史记录"));
    _list->setModel(_model);
    // setItemDelegate() does not take ownership; the list, as parent, deletes the delegate.
    _list->setItemDelegate(new ClipboardRowDelegate(_list));
    _list->setSelectionMode(QAbstractItemView::SingleSelection);
    _list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows differ in height; laying them out a batch at a time keeps a long history from
    // stalling the panel while it opens.
    _list->setLayoutMode(QListView::Batched);
    _list->setBatchSize(50);
    // Without tracking, entered() would come only while a mouse button is held.
    _list->setMouseTracking(true);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setStyleSheet(QStringLiteral("QListView{background:transparent;outline:none;}"));
    _list->viewport()->setAttribute(Qt::WA_Hover);
    // The row under the pointer becomes the chosen one.
    connect(_list, &QListView::entered, this,
            [this](const QModelIndex& index) { _list->setCurrentIndex(index); });
    connect(_list, &QListView::clicked, this,
            [this](const QModelIndex& index) { _copyRow(index.row()); });
    connect(_list, &QListView::activated, this,
            [this](const QModelIndex& index) { _copyRow(index.row()); });
    _stack->addWidget(_list);

    _message = new QLabel(this);
    _message->setAlignment(Qt::AlignCenter);
    _message->setTextFormat(Qt::RichText);
    _stack->addWidget(_message);

    // Connected before the first reload(), so that no state change is missed.
    connect(_model, &ClipboardListModel::stateChanged, this, &ClipboardPage::_showState);
    reload();
}

int ClipboardPage::_selectedIndex() const {
    return _list->currentIndex().isValid() ? _list->currentIndex().row() : -1;
}

void ClipboardPage::reload() {
    _model->load();
}

void ClipboardPage::_copyRow(int row) {
    const QString text = _model->text(row);
    // A row without text leaves the clipboard as it is.
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void ClipboardPage::_showState() {
    const auto state = _model->state();
    // While a newer read is under way the rows already shown stay.
    if (_model->rowCount() > 0 && state != ClipboardListModel::State::failed) {
        // Only a finished read moves the selection, back to the first row.
        if (state == ClipboardListModel::State::loaded)
            _list->setCurrentIndex(_model->index(0));
        _stack->setCurrentWidget(_list);
        return;
    }
    // Stays empty in any other state, so a first read that is still running shows a blank page and
    // does not claim the clipboard is empty.
    QString text;
    if (state == ClipboardListModel::State::loaded)
        text = tr("剪切板为空");
    else if (state == ClipboardListModel::State::failed)
        text = tr("无法读取剪贴板历史");
    const QColor muted = AppTheme::current().onSurfaceVariant;
    _message->setText(
        text.isEmpty()
            ? QString()
            : QStringLiteral("<div style='color:%1'><span style='font-family:\"%2\";font-size:"
                             "40px'>%3</span><br>%4</div>")
                  .arg(muted.name(), Icons::font(40).family(), QString(QChar(kEmptyClipboardIcon)),
                       text));
    // The label holds markup, so assistive technology is given the plain message.
    _message->setAccessibleName(text);
    _stack->setCurrentWidget(_message);
}
