/*
 * Turns the state of a PageRecognition into a line of text, a button that starts the work, and the
 * bar's own visibility. Both of the recognition's signals and the close button end in _update,
 * which works everything out afresh from the current state. The one thing remembered here is
 * _hidden: nothing clears it, so a closed bar stays closed for as long as it lives.
 */
#include "ui/viewer/widgets/scan_notice_bar.h"

#include "ui/common/app_theme.h"
#include "ui/common/icon_button.h"
#include "ui/common/icons.h"
#include "ui/viewer/vm/page_recognition.h"
#include "utils/number_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

ScanNoticeBar::ScanNoticeBar(PageRecognition* recognition, QWidget* parent)
    : QFrame(parent)
    , _recognition(recognition)
    , _message(new QLabel(this))
    , _recognise(new QPushButton(tr("识别文字"), this))
    , _close(makeIconButton(Icons::close, &ColorScheme::onSecondaryContainer, 16, tr("关闭提示"),
                            this)) {
    setObjectName(QStringLiteral("scanNoticeBar"));
    setAccessibleName(tr("文字识别"));
    // The text can be an error message from the recognition; as plain text, a "<" in it is not
    // taken for markup.
    _message->setTextFormat(Qt::PlainText);
    _message->setWordWrap(true);
    _recognise->setAccessibleName(_recognise->text());
    _recognise->setCursor(Qt::PointingHandCursor);
    _close->setToolTip(_close->accessibleName());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 8, 6);
    row->setSpacing(12);
    row->addWidget(_message, 1);
    row->addWidget(_recognise);
    row->addWidget(_close);
    // The rules name the bar's object name: a background and border given without a selector would
    // also fall on the label and the buttons inside.
    AppTheme::follow(this, [this] {
        const ColorScheme& c = AppTheme::current();
        setStyleSheet(QStringLiteral("#scanNoticeBar { background:%1; border-bottom:1px solid %2; }"
                                     "#scanNoticeBar QLabel { color:%3; font-size:13px; }"
                                     "#scanNoticeBar QPushButton { background:%4; color:%5;"
                                     " border:none; border-radius:14px; padding:4px 14px; }"
                                     "#scanNoticeBar QPushButton:focus { outline:2px solid %6; }")
                          .arg(c.secondaryContainer.name(), c.outlineVariant.name(),
                               c.onSecondaryContainer.name(), c.primary.name(), c.onPrimary.name(),
                               c.onSecondaryContainer.name()));
    });
    connect(_recognise, &QPushButton::clicked, recognition, &PageRecognition::start);
    connect(_close, &QToolButton::clicked, this, &ScanNoticeBar::_closeClicked);
    connect(recognition, &PageRecognition::stateChanged, this, &ScanNoticeBar::_update);
    connect(recognition, &PageRecognition::progressChanged, this, &ScanNoticeBar::_update);
    // The signals tell only of later changes, so the state the recognition is already in is read
    // once here.
    _update();
}

void ScanNoticeBar::_closeClicked() {
    // Only a pending offer is turned down in the recognition. While it runs or after it failed,
    // closing just hides the bar.
    if (_recognition->state() == PageRecognition::State::offered)
        _recognition->dismissOffer();
    _hidden = true;
    _update();
}

void ScanNoticeBar::_update() {
    using State = PageRecognition::State;
    const State state = _recognition->state();
    switch (state) {
    case State::offered:
        _message->setText(tr("此文档是扫描件，没有文字层"));
        break;
    case State::running:
        _message->setText(tr("正在识别文字：第 %1 / %2 页")
                              .arg(spacedNumber(_recognition->donePageCount()),
                                   spacedNumber(_recognition->pageCount())));
        break;
    case State::failed:
        _message->setText(_recognition->error());
        break;
    // The old text may stay in any other state, since the bar is hidden then.
    default:
        break;
    }
    // Only an offer can be accepted; progress and errors leave just the text and the close button.
    _recognise->setVisible(state == State::offered);
    const bool shown =
        !_hidden && (state == State::offered || state == State::running || state == State::failed);
    // Focus in a bar that goes would be lost: it moves to the page view.
    if (!shown && isAncestorOf(focusWidget()) && parentWidget())
        parentWidget()->setFocus();
    // Comes after the focus check, because hiding a widget that has the focus makes Qt pass the
    // focus on by itself.
    setVisible(shown);
}
