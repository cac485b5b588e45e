#include "ui/viewer/widgets/lsb/search_bar.h"

#include "ui/common/icons.h"
#include "ui/viewer/vm/reader_view_model.h"

#include <QAction>

SearchBar::SearchBar(ReaderViewModel* reader, QWidget* parent)
    : QLineEdit(parent) {
    const QString name = tr("搜索 PDF 内容");
    setPlaceholderText(name);
    setAccessibleName(name);
    setClearButtonEnabled(true);
    addAction(Icons::icon(Icons::search, QColor(0xFF8E8E93u), 16), QLineEdit::LeadingPosition);
    QFont f = font();
    f.setPixelSize(14);
    setFont(f);
    setFixedHeight(34);
    setStyleSheet(QStringLiteral("QLineEdit{background:rgba(0,0,0,10);border:none;"
                                 "border-radius:8px;padding:0 4px;}"));
    connect(this, &QLineEdit::textChanged, reader, &ReaderViewModel::toggleSearch);
}
