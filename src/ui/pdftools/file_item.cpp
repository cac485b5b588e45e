/*
 * Builds one fixed-height row for a PDF file, with everything set up in the constructor. The row
 * keeps its own copy of the name and path, and a click on the delete button only emits
 * deleteRequested() with that path; the row removes nothing itself. What depends on the theme, the
 * style sheet and the icons, is set in the callback given to AppTheme::follow().
 */
#include "ui/pdftools/file_item.h"

#include "ui/common/app_theme.h"
#include "ui/common/icons.h"
#include "ui/pdftools/form_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

FileItem::FileItem(const PDFFile& file, QWidget* parent)
    : QFrame(parent)
    , _name(file.name)
    , _path(file.path)
    , _delete(new QToolButton(this)) {
    // The `#fileItem` selector below matches this name; it also keeps the border and background
    // off the child widgets.
    setObjectName(QStringLiteral("fileItem"));
    setAccessibleName(file.name);
    setAccessibleDescription(tr("Alt+上/下 移动"));
    setToolTip(file.path);
    // The row must be able to take focus, because FileListView catches Alt+Up/Down as key events
    // sent to the row.
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(kHeight);
    setCursor(Qt::OpenHandCursor);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(12);
    auto* handle = new QLabel(this);
    auto* kind = new QLabel(this);
    layout->addWidget(handle);
    layout->addWidget(kind);

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addStretch(1);
    text->addWidget(FormStyle::label(file.name, 14, this, QFont::Medium));
    // Two decimals below 1 MB, one from there on: 0.25 shows as "0.25 MB", 12.34 as "12.3 MB".
    text->addWidget(FormStyle::label(QString::number(file.sizeMb, 'f', file.sizeMb < 1 ? 2 : 1) +
                                         QStringLiteral(" MB • ") +
                                         tr("%n 页", nullptr, int(file.pageCount)),
                                     12, &FormStyle::mutedColor, this));
    text->addStretch(1);
    layout->addLayout(text, 1);

    _delete->setIconSize(QSize(20, 20));
    _delete->setToolTip(tr("删除"));
    _delete->setAccessibleName(tr("删除"));
    _delete->setAutoRaise(true);
    _delete->setCursor(Qt::PointingHandCursor);
    _delete->setFixedSize(36, 36);
    layout->addWidget(_delete);
    connect(_delete, &QToolButton::clicked, this, [this] { Q_EMIT deleteRequested(_path); });
    AppTheme::follow(this, [this, handle, kind] {
        const ColorScheme& theme = AppTheme::current();
        setStyleSheet(
            QStringLiteral("#fileItem{background:%1;border:1px solid %2;border-radius:8px;}")
                .arg(theme.surfaceContainerLowest.name(), theme.outlineVariant.name()));
        handle->setPixmap(Icons::icon(Icons::dragIndicator, theme.outline, 20).pixmap(20, 20));
        kind->setPixmap(Icons::icon(Icons::pictureAsPdf, theme.error, 28).pixmap(28, 28));
        _delete->setIcon(Icons::icon(Icons::deleteIcon, theme.onSurfaceVariant, 20));
    });
}
