#pragma once

#include <QWidget>

// The heading of one settings section, optionally with a subtitle. The settings screen scrolls
// to these headings and watches where they are.
class SectionTitle : public QWidget {
    Q_OBJECT
public:
    explicit SectionTitle(const QString& title, const QString& subtitle = {},
                          QWidget* parent = nullptr);
};
