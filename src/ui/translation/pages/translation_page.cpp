/*
 * Lays out the translation panel and connects it to its TranslationPageModel. User actions go to
 * the model, and the page redraws from the model's signals: languages update the two buttons,
 * services reorder the cards, and an output goes to the card of its service. Dragging and the
 * keyboard both end in moveService, with the target given as a drop position that still counts the
 * moved card. Cards are created once, in the constructor, and afterwards only rearranged.
 */
#include "ui/translation/pages/translation_page.h"

#include "translation/pages/translation_page_model.h"
#include "translation/utils/service_map.h"
#include "ui/common/app_theme.h"
#include "ui/common/icon_button.h"
#include "ui/common/icons.h"
#include "ui/translation/pages/result_card.h"
#include "ui/translation/views/loading_skeleton.h"
#include "ui/translation/views/selected_text_button.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr char16_t kPasteIcon = 0xe14f;     // content_paste
constexpr char16_t kBackspaceIcon = 0xe14a; // backspace
constexpr int kInputHeight = 150;
const QColor kTranslateBlue = QColor(0xFF003366u);

// Linear search by service key; a key that is not in the map is shown as it is, so a card has a
// name either way.
QString displayName(const QString& service) {
    for (const auto& [key, name] : translationServiceMap())
        if (key == service)
            return name;
    return service;
}

bool isCardDrag(const QMimeData* mime) {
    return mime && mime->hasFormat(QString::fromLatin1(ResultCard::kDragMimeType));
}

} // namespace

TranslationPage::TranslationPage(QWidget* parent)
    : QWidget(parent)
    , _model(new TranslationPageModel(this)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The child selectors reach the viewport's direct child, the column, and stop there, so the
    // cards inside keep their own backgrounds.
    scroll->setStyleSheet(QStringLiteral("QScrollArea,QScrollArea>QWidget>QWidget{background:"
                                         "transparent;}"));
    outer->addWidget(scroll);

    auto* column = new QWidget(scroll);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(_buildInputCard());
    layout->addWidget(_buildLanguageRow());
    // One Shimmer holds all the cards, so their loading placeholders find the same ancestor and
    // share a single sweep. It is also the drop target, with its drag events handled in
    // eventFilter.
    _cardArea = new Shimmer(column);
    _cardArea->setAcceptDrops(true);
    _cardArea->installEventFilter(this);
    _cardLayout = new QVBoxLayout(_cardArea);
    _cardLayout->setContentsMargins(0, 0, 0, 0);
    _cardLayout->setSpacing(8);
    layout->addWidget(_cardArea);
    layout->addStretch(1);
    scroll->setWidget(column);

    // Needs _cardArea and _cardLayout from above. The cards read the model's present state
    // directly, so connecting the signals afterwards loses nothing.
    _buildCards();
    connect(_model, &TranslationPageModel::languagesChanged, this,
            &TranslationPage::_showLanguages);
    connect(_model, &TranslationPageModel::servicesChanged, this, &TranslationPage::_placeCards);
    connect(_model, &TranslationPageModel::outputChanged, this, [this](const QString& service) {
        // A service without a card yields null from the hash, and its output is skipped.
        if (ResultCard* card = _cards.value(service))
            card->setOutput(_model->output(service));
    });
}

QWidget* TranslationPage::_buildInputCard() {
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("inputCard"));
    // Colours are read inside the callback, so each run picks up the theme current at that time.
    // The object-name selector keeps the border off the widgets inside the card.
    AppTheme::follow(card, [card] {
        card->setStyleSheet(
            QStringLiteral("#inputCard{background:%1;border:1px solid %2;border-radius:8px;}")
                .arg(AppTheme::current().surfaceContainerLowest.name(),
                     AppTheme::current().outlineVariant.name()));
    });
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    _input = new QPlainTextEdit(card);
    _input->setAccessibleName(tr("翻译输入"));
    QTextDocument* document = _model->input();
    // Every panel edits the controller's one document, as plain text.
    if (!qobject_cast<QPlainTextDocumentLayout*>(document->documentLayout()))
        document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    // QPlainTextEdit accepts only a document with a QPlainTextDocumentLayout, so the check above
    // must come first. An existing layout of that kind is kept, since replacing it would pull it
    // from under other editors of the document.
    _input->setDocument(document);
    _input->setPlaceholderText(tr("请输入或粘贴需要翻译的文本..."));
    _input->setFixedHeight(kInputHeight);
    _input->setFrameShape(QFrame::NoFrame);
    _input->setTabChangesFocus(true);
    _input->setStyleSheet(QStringLiteral("QPlainTextEdit{font-size:12px;background:transparent;}"));
    _input->installEventFilter(this);
    layout->addWidget(_input);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(2);
    const auto iconColor = &ColorScheme::onSurfaceVariant;
    QToolButton* paste = makeIconButton(kPasteIcon, iconColor, 18, tr("粘贴"), card);
    connect(paste, &QToolButton::clicked, _model, &TranslationPageModel::paste);
    bar->addWidget(paste);
    QToolButton* clear = makeIconButton(kBackspaceIcon, iconColor, 18, tr("清空"), card);
    connect(clear, &QToolButton::clicked, _model, &TranslationPageModel::clear);
    bar->addWidget(clear);
    bar->addStretch(1);
    auto* translate = new QPushButton(tr("翻译"), card);
    translate->setCursor(Qt::PointingHandCursor);
    // Only the focus ring takes its colour from the theme; the blue fill and white text stay the
    // same in each theme.
    AppTheme::follow(translate, [translate] {
        translate->setStyleSheet(
            QStringLiteral("QPushButton{background:%1;color:white;border:none;"
                           "border-radius:16px;padding:6px 16px;}"
                           "QPushButton:focus{outline:none;border:2px solid %2;}")
                .arg(kTranslateBlue.name(), AppTheme::current().primary.name()));
    });
    connect(translate, &QPushButton::clicked, _model, &TranslationPageModel::translate);
    bar->addWidget(translate);
    layout->addLayout(bar);
    return card;
}

QWidget* TranslationPage::_buildLanguageRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    _from = new SelectedTextButton(tr("源语言"), row);
    _from->setEntries([this] { return _model->sourceLanguages(); });
    connect(_from, &SelectedTextButton::chosen, _model, &TranslationPageModel::setFromLanguage);
    _swap =
        makeIconButton(Icons::swapHoriz, &ColorScheme::onSurfaceVariant, 18, tr("交换语言"), row);
    connect(_swap, &QToolButton::clicked, _model, &TranslationPageModel::_swapLanguageFunc);
    _to = new SelectedTextButton(tr("目标语言"), row);
    _to->setEntries([this] { return _model->targetLanguages(); });
    connect(_to, &SelectedTextButton::chosen, _model, &TranslationPageModel::setToLanguage);
    layout->addWidget(_from, 1);
    layout->addWidget(_swap);
    layout->addWidget(_to, 1);
    // Fills in both labels now, because languagesChanged is connected only later in the
    // constructor. Both buttons must exist by this point.
    _showLanguages();
    return row;
}

void TranslationPage::_showLanguages() {
    _from->setLabel(_model->fromLanguage());
    _to->setLabel(_model->toLanguage());
}

// Runs once. Each card is entered in _cards before _placeCards looks it up there, and the lambdas
// capture the service key or the card by value because the loop variables do not outlive their
// pass.
void TranslationPage::_buildCards() {
    for (const QString& service : _model->services()) {
        auto* card = new ResultCard(service, displayName(service), _cardArea);
        card->setOutput(_model->output(service));
        connect(card, &ResultCard::copyRequested, _model,
                [this, service] { _model->_copyResultFunc(service); });
        connect(card, &ResultCard::moveRequested, this,
                [this, card](int step) { _move(card, step); });
        _cards.insert(service, card);
    }
    _placeCards();
}

// Takes the cards out of the layout and appends them in the model's order: with A, B, C on screen
// and services C, A, B, the layout is emptied and refilled as C, A, B. Removal leaves the widgets
// alive with their parent and output. Each service must already have a card from _buildCards.
void TranslationPage::_placeCards() {
    for (const QString& service : _model->services())
        _cardLayout->removeWidget(_cards.value(service));
    for (const QString& service : _model->services())
        _cardLayout->addWidget(_cards.value(service));
}

// Read from the layout because the _cards hash has no order.
QList<ResultCard*> TranslationPage::cards() const {
    QList<ResultCard*> ordered;
    for (int i = 0; i < _cardLayout->count(); ++i)
        if (auto* card = qobject_cast<ResultCard*>(_cardLayout->itemAt(i)->widget()))
            ordered << card;
    return ordered;
}

// Finds the first card whose middle lies below `pos`. With two cards 100 high and 8 apart, the
// middles are at 49 and 157, so y = 30 gives 0, y = 60 gives 1 and y = 200 gives 2, the end. A
// point exactly on a middle counts as past that card, and an empty area gives 0.
int TranslationPage::dropPosition(QPoint pos) const {
    const QList<ResultCard*> ordered = cards();
    for (int i = 0; i < ordered.size(); ++i)
        if (pos.y() < ordered[i]->geometry().center().y())
            return i;
    return int(ordered.size());
}

void TranslationPage::_move(ResultCard* card, int step) {
    const int from = int(_model->services().indexOf(card->service()));
    const int to = from + step;
    // A move past either end does nothing. The test on `from` is needed by itself: an unknown
    // service gives -1, and a step of 1 would turn that into a valid target of 0. For the first of
    // three cards, moving down gives from 0 and to 1, passed on as position 2.
    if (from < 0 || to < 0 || to >= _model->services().size())
        return;
    // A drop position counts the card itself, so moving down lands one further.
    _model->moveService(from, step > 0 ? to + 1 : to);
}

bool TranslationPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _input && event->type() == QEvent::KeyPress) {
        // Enter translates, as the box's done action; Shift+Enter starts a new line.
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            _model->translate();
            // Consuming the key keeps a line break out of the document. Modifiers other than Shift
            // do not matter, so Ctrl+Enter translates too.
            return true;
        }
    }
    if (watched == _cardArea) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Enter and move events both derive from QDropEvent, so one cast serves both cases.
            auto* drag = static_cast<QDropEvent*>(event);
            if (isCardDrag(drag->mimeData())) {
                // The action is fixed to a move before accepting, matching the only action that
                // ResultCard offers in exec(). Other kinds of drag fall through to the default
                // handling.
                drag->setDropAction(Qt::MoveAction);
                drag->accept();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!isCardDrag(drop->mimeData()))
                break;
            const QString service = QString::fromUtf8(
                drop->mimeData()->data(QString::fromLatin1(ResultCard::kDragMimeType)));
            const int from = int(_model->services().indexOf(service));
            // The event's position is in the card area's coordinates, as dropPosition expects.
            // Dropping the first card just past the middle of the second gives moveService(0, 2).
            // A key the model does not list moves nothing, though the drop is still accepted.
            if (from >= 0)
                _model->moveService(from, dropPosition(drop->position().toPoint()));
            drop->setDropAction(Qt::MoveAction);
            drop->accept();
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
