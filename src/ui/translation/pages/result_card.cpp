/*
 * Builds and paints one service's card and turns mouse work on its bar into a drag. setOutput
 * swaps the widget in the slot above the bar for one that fits the given CardOutput. Copy requests
 * and keyboard moves leave as signals, and a drag carries the service key, so reordering is left
 * to the receiver. eventFilter keeps _pressed and _pressPos across the bar's press, move and
 * release.
 */
#include "ui/translation/pages/result_card.h"

#include "translation/utils/service_map.h"
#include "ui/common/app_theme.h"
#include "ui/common/icon_button.h"
#include "ui/common/icons.h"
#include "ui/common/plain_label.h"
#include "ui/translation/views/loading_skeleton.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace {

constexpr int kLogoSize = 24;
constexpr int kEmptyBodyHeight = 4;

} // namespace

ResultCard::ResultCard(const QString& service, const QString& displayName, QWidget* parent)
    : QFrame(parent)
    , _service(service) {
    setAccessibleName(tr("翻译结果 %1").arg(displayName));
    _layout = new QVBoxLayout(this);
    _layout->setContentsMargins(12, 12, 8, 4);
    _layout->setSpacing(8);
    // The body sits in a slot that keeps a sliver of space while there is nothing to show.
    auto* slot = new QWidget(this);
    slot->setMinimumHeight(kEmptyBodyHeight);
    _slotLayout = new QVBoxLayout(slot);
    _slotLayout->setContentsMargins(0, 0, 0, 0);
    _layout->addWidget(slot);
    _layout->addWidget(_buildBar(displayName));

    // The shortcut fires only while focus is in this card or its children. Each card registers the
    // same two key sequences, so a window-wide context would make them ambiguous.
    auto addMove = [this](const QKeySequence& keys, int step, const QString& text) {
        auto* action = new QAction(text, this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, [this, step] { Q_EMIT moveRequested(step); });
        addAction(action);
    };
    addMove(QKeySequence(Qt::ALT | Qt::Key_Up), -1, tr("上移"));
    addMove(QKeySequence(Qt::ALT | Qt::Key_Down), 1, tr("下移"));
}

QWidget* ResultCard::_buildBar(const QString& displayName) {
    _bar = new QWidget(this);
    _bar->setCursor(Qt::OpenHandCursor);
    // Presses on the logo and name labels pass up to the bar and can begin a drag, while the copy
    // button consumes its own clicks.
    _bar->installEventFilter(this);
    auto* row = new QHBoxLayout(_bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* logo = new QLabel(_bar);
    const qreal dpr = devicePixelRatioF();
    // Drawn in device pixels, then tagged with the ratio: at 1.5 the image is 36 pixels and still
    // fills 24 logical ones.
    QPixmap pixmap = QPixmap::fromImage(translationServiceLogo(_service, int(kLogoSize * dpr)));
    pixmap.setDevicePixelRatio(dpr);
    logo->setPixmap(pixmap);
    logo->setFixedSize(kLogoSize, kLogoSize);
    row->addWidget(logo);
    auto* name = new QLabel(_bar);
    name->setTextFormat(Qt::PlainText);
    QFont font = name->font();
    font.setPixelSize(12);
    name->setFont(font);
    followTextColor(name, AppTheme::role(&ColorScheme::onSurfaceVariant));
    // With its width hint ignored, a long name cannot widen the card; it gets what the logo and
    // button leave.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setText(displayName);
    row->addWidget(name, 1);
    QToolButton* copy = makeIconButton(Icons::contentCopy, &ColorScheme::onSurfaceVariant, 16,
                                       tr("复制 %1").arg(displayName), _bar);
    connect(copy, &QToolButton::clicked, this, &ResultCard::copyRequested);
    row->addWidget(copy);
    return _bar;
}

void ResultCard::setOutput(const CardOutput& output) {
    // Deleting the old body also takes it out of the slot layout, and a skeleton detaches from its
    // Shimmer as it goes. The pointer is cleared at once because the `none` case returns without
    // setting a new one.
    delete _body;
    _body = nullptr;
    setAccessibleDescription(output.text);
    switch (output.kind) {
    case CardOutput::Kind::none:
        return;
    case CardOutput::Kind::loading:
        _body = new LoadingSkeleton;
        break;
    case CardOutput::Kind::result:
    case CardOutput::Kind::failure: {
        auto* label = new QLabel;
        // Answers come from outside: shown as the text they are, never as markup.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Font and palette rather than a style sheet: ten cards are filled in one go.
        const bool failed = output.kind == CardOutput::Kind::failure;
        QFont font = label->font();
        font.setPixelSize(failed ? 12 : 16);
        label->setFont(font);
        followTextColor(label,
                        AppTheme::role(failed ? &ColorScheme::error : &ColorScheme::onSurface));
        label->setText(output.text);
        _body = label;
        break;
    }
    }
    // Gives the parentless body its parent, which a LoadingSkeleton needs before it is shown to
    // find the enclosing Shimmer.
    _slotLayout->addWidget(_body);
}

void ResultCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppTheme::current().outlineVariant, 1));
    p.setBrush(AppTheme::current().surfaceContainerLowest);
    // The half-pixel inset keeps the 1-wide pen inside the widget: on a 100-wide card the outline
    // runs from 0.5 to 99.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

bool ResultCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _bar)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        _pressed = mouse->button() == Qt::LeftButton;
        _pressPos = mouse->position().toPoint();
        break;
    }
    case QEvent::MouseButtonRelease:
        _pressed = false;
        break;
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!_pressed || (mouse->position().toPoint() - _pressPos).manhattanLength() <
                             QApplication::startDragDistance())
            break;
        // Cleared before exec(), which blocks until the drop and may swallow the release; another
        // drag then needs a new press.
        _pressed = false;
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setData(QString::fromLatin1(kDragMimeType), _service.toUtf8());
        drag->setMimeData(mime);
        drag->setPixmap(grab());
        // The picture is the whole card, so the press point is mapped from the bar: (30, 10) in a
        // bar at (12, 100) becomes (42, 110).
        drag->setHotSpot(_bar->mapTo(this, _pressPos));
        drag->exec(Qt::MoveAction);
        return true;
    }
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}
