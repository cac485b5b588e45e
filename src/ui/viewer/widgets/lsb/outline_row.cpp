/*
 * Lays out one outline entry as an optional chevron beside a title that paints itself and wraps.
 * The title reports a height for each width, so the layout can make the row tall enough for the
 * wrapped text. Neither class acts on clicks: the owner connects to the title and the chevron and
 * calls setExpanded to keep the chevron in step.
 */
#include "ui/viewer/widgets/lsb/outline_row.h"

#include "ui/common/app_theme.h"
#include "ui/common/icon_button.h"
#include "ui/common/icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace {

constexpr int kTitlePixelSize = 14;
constexpr int kChevronSize = 12;
const QColor kGrey(0xFF8E8E93u);

QFont titleFont(QFont font) {
    font.setPixelSize(kTitlePixelSize);
    return font;
}

} // namespace

OutlineTitle::OutlineTitle(const QString& title, bool muted, QWidget* parent)
    : QAbstractButton(parent)
    , _muted(muted) {
    setText(title);
    setAccessibleName(title);
    setFont(titleFont(font()));
    setCursor(Qt::PointingHandCursor);
    // Has Qt repaint the title when the pointer enters or leaves, which paintEvent needs for its
    // tint.
    setAttribute(Qt::WA_Hover);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Layouts ask for heightForWidth only if the size policy says so as well.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize OutlineTitle::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text()), fontMetrics().height()};
}

QSize OutlineTitle::minimumSizeHint() const {
    // A small minimum lets the layout squeeze the title and wrap it instead of demanding the whole
    // text on one line.
    return {fontMetrics().averageCharWidth() * 4, fontMetrics().height()};
}

int OutlineTitle::heightForWidth(int width) const {
    // Measured with the same word wrap that paintEvent draws with; the two must agree or lines
    // would be cut off.
    return fontMetrics()
        .boundingRect(QRect(0, 0, width, QWIDGETSIZE_MAX), Qt::TextWordWrap, text())
        .height();
}

void OutlineTitle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (underMouse()) {
        QColor hover = kGrey;
        hover.setAlphaF(0.1);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(hover);
        p.drawRoundedRect(QRectF(rect()).adjusted(-4, -2, 4, 2), 4, 4);
    }
    p.setPen(_muted ? kGrey : AppTheme::current().onSurface);
    p.drawText(rect(), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, text());
}

OutlineRow::OutlineRow(const PdfOutlineNode& node, int depth, QWidget* parent)
    : QWidget(parent)
    , _node(node)
    , _depth(depth)
    , _title(new OutlineTitle(node.title, !node.destination, this)) {
    auto* layout = new QHBoxLayout(this);
    // Each level adds 20 pixels: depth 2 starts at 16 + 40 = 56.
    layout->setContentsMargins(16 + 20 * depth, 8, 16, 8);
    layout->setSpacing(0);
    if (node.children.isEmpty()) {
        // Leaves keep their titles in line with those of siblings that have a chevron.
        layout->addSpacing(kChevronSize + 8);
    } else {
        _toggle = makeIconButton(Icons::chevronRight, kGrey, kChevronSize, QString(), this);
        // One text line high and aligned to the top, the chevron stays beside the first line of a
        // wrapped title.
        _toggle->setFixedSize(kChevronSize, _title->fontMetrics().height());
        _toggle->setAccessibleDescription(node.title);
        layout->addWidget(_toggle, 0, Qt::AlignTop);
        layout->addSpacing(8);
        // Gives the chevron its first accessible name, which was left empty above.
        setExpanded(false);
    }
    layout->addWidget(_title, 1);
}

void OutlineRow::setExpanded(bool expanded) {
    // Entries without children have no chevron, so callers may call this on any row.
    if (!_toggle)
        return;
    _toggle->setIcon(
        Icons::icon(expanded ? Icons::expandMore : Icons::chevronRight, kGrey, kChevronSize));
    _toggle->setAccessibleName(expanded ? tr("收起") : tr("展开"));
}
