#pragma once

#include "data/app_settings.h"
#include "ui/tabs/leave_guard.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPropertyAnimation;
class QScrollArea;
class QSlider;
class SectionList;
class SectionTitle;

// The "设置" tab: six sections of settings in a scrolling column, read from the preferences when
// it opens and written by "保存设置", with a section list on the
// left that scrolls to a section when clicked and follows the scrolling.
class SettingsScreen : public QWidget, public LeaveGuard {
    Q_OBJECT
public:
    static constexpr int kScrollDurationMs = 300;
    // A section counts as reached once its title is this close to the top of the content.
    static constexpr int kSelectionThreshold = 100;

    static QString tabLabel();

    explicit SettingsScreen(QWidget* parent = nullptr);

    // Opens the settings tab (or selects it when open) and scrolls to `section` when given.
    static void open(const QString& section = {});
    // Selects the section in the list and scrolls to its heading.
    void showSection(const QString& title);

    const AppSettings& options() const { return _options; }
    // Whether the screen shows choices that differ from the stored ones.
    bool hasUnsavedChanges() const { return _options != _stored; }
    // With unsaved changes: asks "保存更改？" (保存 / 放弃 / 取消) and calls `proceed` after
    // saving or discarding.
    bool mayLeave(std::function<void()> proceed) override;
    const QString& selectedSection() const { return _selectedSection; }
    SectionList* sectionList() const { return _sectionList; }
    QScrollArea* content() const { return _content; }
    QLabel* zoomValueLabel() const { return _zoomValue; }
    QSlider* zoomSlider() const { return _zoomSlider; }

private:
    QWidget* _buildHeader();
    QWidget* _buildContent();
    QWidget* _buildGeneralSettings();
    QWidget* _buildReadingSettings();
    QWidget* _buildAnnotationSettings();
    QWidget* _buildPerformanceSettings();
    QWidget* _buildShortcutSettings();
    QWidget* _buildActions();
    // An exclusive row (or column) of radio buttons bound to a text field; each choice is the
    // stored value and, translated, the button's text.
    QLayout* _radioGroup(const QList<const char*>& choices, QString* field,
                         Qt::Orientation orientation);
    // An exclusive row of radio buttons, one per number (shown by `label`), bound to a field.
    QLayout* _numberGroup(const QList<int>& choices, const std::function<QString(int)>& label,
                          int* field);
    // Puts checkable buttons into an exclusive group bound to a text field: button i stands for
    // choices[i].
    void _bindGroup(const QList<QAbstractButton*>& buttons, const QStringList& choices,
                    QString* field);

    void _selectSection(const QString& title);
    void _scrollToSection(const QString& title);
    void _updateSelectedSection();

    // Puts every control back to the choices in _options.
    void _showOptions();
    // Writes the choices and applies what takes effect at once; false when nothing was written.
    bool _save();
    void _askRestoreDefaults();

    AppSettings _options;
    AppSettings _stored; // as last read or saved
    // One per control: sets it from _options.
    QList<std::function<void()>> _showers;
    QString _selectedSection;
    QHash<QString, SectionTitle*> _sectionKeys;
    SectionList* _sectionList = nullptr;
    QScrollArea* _content = nullptr;
    QLabel* _zoomValue = nullptr;
    QSlider* _zoomSlider = nullptr;
    QPropertyAnimation* _scrollAnimation = nullptr;
};
