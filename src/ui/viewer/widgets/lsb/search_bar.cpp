/*
 * A search field styled from the theme that passes its text to the reader model.
 */
#include "ui/viewer/widgets/lsb/search_bar.h"

#include "ui/common/app_theme.h"
#include "ui/common/icons.h"
#include "ui/viewer/vm/reader_view_model.h"

#include <QAction>

SearchBar::SearchBar(ReaderViewModel* reader, QWidget* parent)
    : QLineEdit(parent) {
    const QString name = tr("搜索 PDF 内容");
    setPlaceholderText(name);
    setAccessibleName(name);
    setClearButtonEnabled(true);
    // Added without an icon, since the glyph's colour depends on the theme; the callback below
    // draws it again along with the style sheet.
    QAction* glass = addAction(QIcon(), QLineEdit::LeadingPosition);
    QFont f = font();
    f.setPixelSize(14);
    setFont(f);
    setFixedHeight(34);
    AppTheme::follow(this, [this, glass] {
        const ColorScheme& theme = AppTheme::current();
        glass->setIcon(Icons::icon(Icons::search, theme.onSurfaceVariant, 16));
        setStyleSheet(QStringLiteral("QLineEdit{background:%1;color:%2;border:none;"
                                     "border-radius:8px;padding:0 4px;}")
                          .arg(theme.surfaceContainer.name(), theme.onSurface.name()));
    });
    // Every change of the text goes on at once, including the empty text left by the clear button.
    connect(this, &QLineEdit::textChanged, reader, &ReaderViewModel::toggleSearch);
}
