#pragma once

#include <QList>
#include <QWidget>

class QPushButton;

// The settings screen's list of sections on the left: an icon and a title per entry, the
// selected entry in the primary colour on a light primary background. To assistive technology the
// entries are page tabs: a press scrolls to the section as a click does.
class SectionList : public QWidget {
    Q_OBJECT
public:
    struct Section {
        QString title;
        char16_t icon;
    };

    SectionList(const QList<Section>& sections, QWidget* parent = nullptr);

    // A section's title as shown: the titles name the sections untranslated.
    static QString shownTitle(const QString& title);

    void setSelected(const QString& title);
    QPushButton* entry(const QString& title) const;

Q_SIGNALS:
    void sectionClicked(const QString& title);

private:
    QList<Section> _sections;
    QList<QPushButton*> _entries;
    QString _selected;
};
