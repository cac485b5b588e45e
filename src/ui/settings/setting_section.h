#pragma once

#include <QWidget>

class QLayout;
class QVBoxLayout;

// One setting: its title and description, the control below them and a divider at the bottom.
class SettingSection : public QWidget {
    Q_OBJECT
public:
    SettingSection(const QString& title, const QString& description, QWidget* control,
                   QWidget* parent = nullptr);
    SettingSection(const QString& title, const QString& description, QLayout* control,
                   QWidget* parent = nullptr);

private:
    // Lays out the title and description; the control goes between this and _finish().
    QVBoxLayout* _begin(const QString& title, const QString& description);
    void _finish(QVBoxLayout* layout);
};
