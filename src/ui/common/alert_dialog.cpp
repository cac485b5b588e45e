/*
 * Builds a frameless alert from two labels and a full-width button over a background it paints
 * itself. showAlert() creates, sizes, centres and opens it in one step; a click on the button
 * accepts the dialog, which closes it and, when it came from showAlert(), deletes it.
 */
#include "ui/common/alert_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 270;
const QColor kActionBlue(0xFF007AFFu);
} // namespace

AlertDialog::AlertDialog(const QString& title, const QString& message, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , _title(title)
    , _message(message)
    , _ok(new QPushButton(tr("确定"), this)) {
    setModal(true);
    // Lets what lies behind show through at the corners that paintEvent() leaves unpainted.
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(title);
    setAccessibleDescription(message);
    setFixedWidth(kWidth);

    auto* layout = new QVBoxLayout(this);
    // No side margins, so that the button and its top border reach both edges; the labels carry
    // their own insets of 16 pixels.
    layout->setContentsMargins(0, 20, 0, 0);
    layout->setSpacing(0);
    auto* titleLabel = new QLabel(title, this);
    QFont titleFont = titleLabel->font();
    titleFont.setPixelSize(17);
    titleFont.setWeight(QFont::DemiBold);
    titleLabel->setFont(titleFont);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setWordWrap(true);
    auto* messageLabel = new QLabel(message, this);
    QFont messageFont = messageLabel->font();
    messageFont.setPixelSize(13);
    messageLabel->setFont(messageFont);
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setWordWrap(true);
    messageLabel->setContentsMargins(16, 4, 16, 20);
    titleLabel->setContentsMargins(16, 0, 16, 0);
    layout->addWidget(titleLabel);
    layout->addWidget(messageLabel);

    _ok->setDefault(true);
    _ok->setAccessibleName(_ok->text());
    _ok->setFixedHeight(44);
    _ok->setCursor(Qt::PointingHandCursor);
    _ok->setStyleSheet(QStringLiteral("QPushButton{border:none;border-top:1px solid #D1D1D6;"
                                      "background:transparent;color:#007AFF;font-size:17px;"
                                      "font-weight:600;}"
                                      "QPushButton:pressed{background:rgba(0,0,0,20);}"));
    layout->addWidget(_ok);
    connect(_ok, &QPushButton::clicked, this, &QDialog::accept);
}

// The dialog frees itself after closing, so a caller must not use the returned pointer beyond
// that; a QPointer tells when it is gone.
AlertDialog* AlertDialog::showAlert(QWidget* parent, const QString& title, const QString& message) {
    // Uses the top-level window, so the alert is centred on and belongs to the whole window even
    // if `parent` is a small child widget. Without a parent it has no owner and is not positioned
    // here.
    auto* dialog = new AlertDialog(title, message, parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Must come before the centring, which needs the final height of the wrapped text.
    dialog->adjustSize();
    if (QWidget* window = dialog->parentWidget()) {
        QRect frame = dialog->frameGeometry();
        frame.moveCenter(window->mapToGlobal(window->rect().center()));
        dialog->move(frame.topLeft());
    }
    // Returns at once, and makes the dialog window-modal in place of the application-wide modality
    // from the constructor.
    dialog->open();
    return dialog;
}

void AlertDialog::keyPressEvent(QKeyEvent* event) {
    // Escape does not dismiss it: the button does. Enter presses it.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

// Draws the panel beneath the labels and the button, since a translucent window has no background
// of its own.
void AlertDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF2FFFFFFu));
    p.drawRoundedRect(rect(), 14, 14);
}
