#pragma once

#include "ui/pdftools/tool_item.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QLayout;

// The catalogue of PDF tools, shown in the "PDF 工具" tab: a header, the category tabs and four
// sections of tool cards. Only the merge and split cards open something (a form in a new tab).
class PDFToolsScreen : public QWidget {
    Q_OBJECT
public:
    explicit PDFToolsScreen(QWidget* parent = nullptr);
    ~PDFToolsScreen() override;

    static QStringList categories();
    const QString& selectedCategory() const { return _selectedCategory; }

private:
    QWidget* _buildCategoryTabs();
    QLayout* _buildToolSection(const QString& title, const QList<ToolItem>& items);

    QString _selectedCategory;
    QButtonGroup* _categoryGroup;
};
