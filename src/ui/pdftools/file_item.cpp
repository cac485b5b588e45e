#include "ui/pdftools/file_item.h"

#include "app/app_theme.h"
#include "app/icons.h"
#include "ui/pdftools/form_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel* iconLabel(char16_t glyph, const QColor& color, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(Icons::icon(glyph, color, size).pixmap(size, size));
    return label;
}

} // namespace

FileItem::FileItem(const PDFFile& file, QWidget* parent)
    : QFrame(parent)
    , _name(file.name)
    , _path(file.path)
    , _delete(new QToolButton(this)) {
    const ColorScheme& theme = AppTheme::current();
    setObjectName(QStringLiteral("fileItem"));
    setAccessibleName(file.name);
    setAccessibleDescription(tr("Alt+上/下 移动"));
    setToolTip(file.path);
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(kHeight);
    setCursor(Qt::OpenHandCursor);
    setStyleSheet(QStringLiteral("#fileItem{background:%1;border:1px solid %2;border-radius:8px;}")
                      .arg(theme.surfaceContainerLowest.name(), theme.outlineVariant.name()));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(12);
    layout->addWidget(iconLabel(Icons::dragIndicator, theme.outline, 20, this));
    layout->addWidget(iconLabel(Icons::pictureAsPdf, theme.error, 28, this));

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addStretch(1);
    text->addWidget(FormStyle::label(file.name, 14, this, QFont::Medium));
    text->addWidget(FormStyle::label(QString::number(file.sizeMb, 'f', file.sizeMb < 1 ? 2 : 1) +
                                         QStringLiteral(" MB • ") +
                                         tr("%n 页", nullptr, int(file.pageCount)),
                                     12, FormStyle::mutedColor(), this));
    text->addStretch(1);
    layout->addLayout(text, 1);

    _delete->setIcon(Icons::icon(Icons::deleteIcon, theme.onSurfaceVariant, 20));
    _delete->setIconSize(QSize(20, 20));
    _delete->setToolTip(tr("删除"));
    _delete->setAccessibleName(tr("删除"));
    _delete->setAutoRaise(true);
    _delete->setCursor(Qt::PointingHandCursor);
    _delete->setFixedSize(36, 36);
    layout->addWidget(_delete);
    connect(_delete, &QToolButton::clicked, this, [this] { Q_EMIT deleteRequested(_path); });
}
