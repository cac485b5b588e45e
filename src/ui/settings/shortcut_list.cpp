#include "ui/settings/shortcut_list.h"

#include "app/app_theme.h"
#include "app/icons.h"
#include "ui/pdftools/form_style.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// "Ctrl + O" -> {"Ctrl", "O"}.
QStringList keyCaps(const QString& keys) {
    return keys.split(QStringLiteral(" + "));
}

QWidget* categoryRow(const QString& name, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("shortcutCategory"));
    row->setAttribute(Qt::WA_StyledBackground);
    AppTheme::follow(row, [row] {
        row->setStyleSheet(QStringLiteral("#shortcutCategory{background:%1;}")
                               .arg(AppTheme::current().surfaceContainer.name()));
    });
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->addWidget(FormStyle::label(name, 14, row, QFont::Medium));
    return row;
}

QLabel* keyCap(const QString& key, QWidget* parent) {
    auto* cap = new QLabel(key, parent);
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(14);
    cap->setFont(f);
    AppTheme::follow(cap, [cap] {
        const ColorScheme& theme = AppTheme::current();
        cap->setStyleSheet(
            QStringLiteral("QLabel{background:%1;border:1px solid %2;border-radius:4px;"
                           "padding:2px 8px;color:%3;}")
                .arg(theme.surfaceContainerHigh.name(), theme.outlineVariant.name(),
                     theme.onSurface.name()));
    });
    return cap;
}

QWidget* entryRow(const ShortcutList::Entry& entry, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(FormStyle::label(entry.action, 14, row));
    layout->addStretch(1);
    const QStringList caps = keyCaps(entry.keys);
    for (int i = 0; i < caps.size(); ++i) {
        if (i > 0)
            layout->addWidget(
                FormStyle::label(QStringLiteral("+"), 14, FormStyle::mutedColor, row));
        layout->addWidget(keyCap(caps[i], row));
    }
    layout->addSpacing(4);
    auto* edit = new QToolButton(row);
    AppTheme::follow(edit, [edit] {
        edit->setIcon(Icons::icon(Icons::edit, AppTheme::current().onSurfaceVariant, 18));
    });
    edit->setIconSize(QSize(18, 18));
    edit->setAutoRaise(true);
    edit->setToolTip(QStringLiteral("编辑"));
    edit->setAccessibleName(QStringLiteral("编辑") + entry.action);
    edit->setCursor(Qt::PointingHandCursor);
    layout->addWidget(edit);
    return row;
}

} // namespace

const QList<ShortcutList::Entry> ShortcutList::entries = {
    {QStringLiteral("文件操作"), QStringLiteral("打开文件"), QStringLiteral("Ctrl + O")},
    {QStringLiteral("导航操作"), QStringLiteral("上一页"), QStringLiteral("←")},
    {QStringLiteral("视图操作"), QStringLiteral("全屏模式"), QStringLiteral("F11")},
    {QStringLiteral("批注操作"), QStringLiteral("高亮文本"), QStringLiteral("Ctrl + H")},
};

ShortcutList::ShortcutList(QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("shortcutList"));
    AppTheme::follow(this, [this] {
        setStyleSheet(QStringLiteral("#shortcutList{border:1px solid %1;border-radius:8px;}")
                          .arg(AppTheme::current().outlineVariant.name()));
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    QString category;
    for (const Entry& entry : entries) {
        if (entry.category != category) {
            if (!category.isEmpty())
                layout->addWidget(FormStyle::divider(this));
            category = entry.category;
            layout->addWidget(categoryRow(category, this));
        }
        layout->addWidget(entryRow(entry, this));
    }
}
