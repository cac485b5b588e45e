/*
 * Builds the settings screen and lets the user edit a working copy of the application settings.
 * Controls write into _options through pointers to its members, while _stored keeps what was last
 * loaded or saved. The functions in _showers go the other way and bring the controls in line with
 * _options after code has changed it, as on discard or restore. _save() writes the copy out and
 * announces it. The section list and the scroll area also drive each other: a click scrolls to a
 * heading, and scrolling selects the section reached.
 */
#include "ui/settings/settings_screen.h"

#include "ui/common/app_theme.h"
#include "ui/common/icons.h"
#include "ui/common/plain_label.h"
#include "ui/common/short_message.h"
#include "ui/common/tab_requests.h"
#include "ui/pdftools/form_style.h"
#include "ui/settings/chat_settings_section.h"
#include "ui/settings/color_option.h"
#include "ui/settings/page_colour_button.h"
#include "ui/settings/reading_mode_option.h"
#include "ui/settings/section_list.h"
#include "ui/settings/section_title.h"
#include "ui/settings/setting_section.h"
#include "ui/settings/shortcut_list.h"
#include "ui/settings/switch_button.h"
#include "ui/settings/theme_option.h"
#include "ui/settings/translation_settings_section.h"

#include <QButtonGroup>
#include <QEasingCurve>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Fusion draws a radio button's ring in a shade of the window colour, which all but vanishes on
// the dark theme: the ring and the dot take the theme's colours instead.
QRadioButton* themedRadio(const QString& text, QWidget* parent) {
    auto* radio = new QRadioButton(text, parent);
    radio->setCursor(Qt::PointingHandCursor);
    AppTheme::follow(radio, [radio] {
        const ColorScheme& theme = AppTheme::current();
        // The 12 px indicator and its 2 px border on both sides make 16 px, so a radius of 8 gives
        // a full circle. The gradient runs out between 0.55 and 0.6, which softens the edge of the
        // dot.
        radio->setStyleSheet(
            QStringLiteral("QRadioButton::indicator{width:12px;height:12px;border-radius:8px;"
                           "border:2px solid %1;background:transparent;}"
                           "QRadioButton::indicator:checked{border-color:%2;background:"
                           "qradialgradient(cx:0.5,cy:0.5,radius:0.5,fx:0.5,fy:0.5,stop:0 %2,"
                           "stop:0.55 %2,stop:0.6 transparent);}")
                .arg(theme.onSurfaceVariant.name(), theme.primary.name()));
    });
    return radio;
}

constexpr int kSectionGap = 48;
// Serves both as the slider's key step and as the grid its values are rounded to.
constexpr int kZoomStep = 10;

// The sections by their untranslated titles, which also name them in showSection().
const QList<SectionList::Section> kSections = {
    {QString::fromUtf8(QT_TRANSLATE_NOOP("SectionList", "常规")), Icons::tune},
    {QString::fromUtf8(QT_TRANSLATE_NOOP("SectionList", "阅读")), Icons::menuBook},
    {QString::fromUtf8(QT_TRANSLATE_NOOP("SectionList", "批注")), Icons::brush},
    {QString::fromUtf8(QT_TRANSLATE_NOOP("SectionList", "性能")), Icons::speed},
    {QString::fromUtf8(QT_TRANSLATE_NOOP("SectionList", "快捷键")), Icons::keyboard},
    {ChatSettingsSection::kTitle, Icons::chatBubbleOutline},
    {QString::fromUtf8(QT_TRANSLATE_NOOP("SectionList", "翻译")), Icons::translate},
};

// The layout is a QVBoxLayout, and _buildShortcutSettings() casts it back to that type, so the
// kind of layout cannot be changed here alone.
QWidget* column(QWidget* parent, int spacing = 0) {
    auto* w = new QWidget(parent);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return w;
}

QString percent(int value) {
    return QString::number(value) + QStringLiteral("%");
}

// The easing of CSS and Material's "ease-in-out": cubic-bezier(0.42, 0, 0.58, 1).
QEasingCurve easeInOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The points are the two control points and the end point. An easing curve has to end at (1,
    // 1), or the animation would not finish on its target.
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace

// _stored starts as a copy of the loaded options, so discarding before the first save brings back
// what was loaded. _buildContent() has to run before the scroll bar is connected, since it creates
// _content.
SettingsScreen::SettingsScreen(QWidget* parent)
    : QWidget(parent)
    , _options(AppSettings::load())
    , _stored(_options)
    , _selectedSection(kSections.first().title) {
    followBackgroundColor(this, &ColorScheme::surfaceContainerLowest);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(24);
    layout->addWidget(_buildHeader());

    QFrame* card = FormStyle::card(this);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    _sectionList = new SectionList(kSections, card);
    _sectionList->setFixedWidth(200);
    row->addWidget(_sectionList);
    row->addWidget(FormStyle::divider(card, true));
    row->addWidget(_buildContent(), 1);
    layout->addWidget(card, 1);

    _sectionList->setSelected(_selectedSection);
    connect(_sectionList, &SectionList::sectionClicked, this, &SettingsScreen::showSection);
    connect(_content->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &SettingsScreen::_updateSelectedSection);
}

QWidget* SettingsScreen::_buildHeader() {
    QWidget* header = column(this, 8);
    header->layout()->addWidget(FormStyle::label(
        tr("设置"), 24, AppTheme::role(&ColorScheme::primary), header, QFont::DemiBold));
    header->layout()->addWidget(FormStyle::label(tr("自定义您的PDF阅读器以获得最佳体验"), 16,
                                                 FormStyle::mutedColor, header));
    return header;
}

QWidget* SettingsScreen::_buildContent() {
    _content = FormStyle::scrollArea(this);

    QWidget* body = column(_content, kSectionGap);
    body->layout()->setContentsMargins(32, 24, 32, 32);
    // Titles are picked from kSections by position, so this list has to keep the same order. A
    // swapped pair would send a click on one entry to the other section.
    const QList<std::pair<QString, QWidget*>> sections = {
        {kSections[0].title, _buildGeneralSettings()},
        {kSections[1].title, _buildReadingSettings()},
        {kSections[2].title, _buildAnnotationSettings()},
        {kSections[3].title, _buildPerformanceSettings()},
        {kSections[4].title, _buildShortcutSettings()},
        {kSections[5].title, new ChatSettingsSection(this)},
        {kSections[6].title, new TranslationSettingsSection(this)},
    };
    for (const auto& [title, section] : sections) {
        // Each section opens with its SectionTitle: that is where the list scrolls to.
        _sectionKeys.insert(title, section->findChild<SectionTitle*>());
        // The sections were created as children of the screen and move into the scrolled body
        // here.
        section->setParent(body);
        body->layout()->addWidget(section);
    }
    body->layout()->addWidget(_buildActions());
    _content->setWidget(body);
    return _content;
}

// Ties buttons to a text option: buttons[i] stands for choices[i], so both lists need the same
// length and order. `field` points into _options and is used long after this returns. That works
// because _options is assigned in place and lives as long as the screen.
void SettingsScreen::_bindGroup(const QList<QAbstractButton*>& buttons, const QStringList& choices,
                                QString* field) {
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < buttons.size(); ++i)
        group->addButton(buttons[i], i);
    // The lists are captured by value, as the parameters are gone by the time the function runs
    // again. When a stored text matches no choice, the new buttons all stay unchecked.
    _showers << [buttons, choices, field] {
        for (int i = 0; i < buttons.size(); ++i)
            buttons[i]->setChecked(choices[i] == *field);
    };
    // Run once now, so the buttons show the loaded option from the start.
    _showers.back()();
    // idClicked() comes from a user's click and not from setChecked(), so showing an option does
    // not write it back.
    connect(group, &QButtonGroup::idClicked, this,
            [choices, field](int index) { *field = choices[index]; });
}

// Each choice is both the stored value and the translation key. The button shows tr(choice) while
// the option keeps the untranslated text, so a stored setting still matches after the language
// changes.
QLayout* SettingsScreen::_radioGroup(const QList<const char*>& choices, QString* field,
                                     Qt::Orientation orientation) {
    auto* layout =
        orientation == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;
    layout->setSpacing(orientation == Qt::Horizontal ? 32 : 4);
    QList<QAbstractButton*> buttons;
    QStringList values;
    for (const char* choice : choices) {
        auto* radio = themedRadio(tr(choice), this);
        values << QString::fromUtf8(choice);
        // Only the button and its text take clicks, not the rest of the row.
        layout->addWidget(radio, 0, Qt::AlignLeft);
        buttons << radio;
    }
    // Takes up the spare width, which would otherwise spread the buttons across the row.
    if (orientation == Qt::Horizontal)
        layout->addStretch(1);
    _bindGroup(buttons, values, field);
    return layout;
}

QWidget* SettingsScreen::_buildGeneralSettings() {
    QWidget* section = column(this);
    section->layout()->addWidget(new SectionTitle(tr("常规设置"), {}, section));
    // The language is installed once at start, before any window exists. Each language is named
    // in itself, so these two are not marked for translation.
    auto* languages = new QVBoxLayout;
    languages->setSpacing(8);
    languages->addLayout(_radioGroup({"中文", "English"}, &_options.language, Qt::Horizontal));
    languages->addWidget(FormStyle::label(tr("重启后生效"), 14, FormStyle::mutedColor, this));
    section->layout()->addWidget(
        new SettingSection(tr("语言"), tr("选择应用界面语言"), languages, section));

    auto* themes = new QHBoxLayout;
    themes->setSpacing(16);
    QList<QAbstractButton*> themeTiles = {new ThemeOption(tr("浅色"), false, this),
                                          new ThemeOption(tr("深色"), true, this)};
    for (QAbstractButton* tile : themeTiles)
        themes->addWidget(tile);
    themes->addStretch(1);
    // These are the stored texts, in the order of the tiles above. They stay untranslated although
    // the tiles show translated labels.
    _bindGroup(themeTiles, {QStringLiteral("浅色"), QStringLiteral("深色")}, &_options.theme);
    section->layout()->addWidget(
        new SettingSection(tr("主题"), tr("选择应用界面主题"), themes, section));

    // The macro only marks the texts for translation under this class's context. _radioGroup()
    // does the lookup and needs the plain literals to store.
    section->layout()->addWidget(
        new SettingSection(tr("启动设置"), tr("设置应用启动时的行为"),
                           _radioGroup({QT_TRANSLATE_NOOP("SettingsScreen", "打开主页"),
                                        QT_TRANSLATE_NOOP("SettingsScreen", "打开最后阅读的文档"),
                                        QT_TRANSLATE_NOOP("SettingsScreen", "显示打开文件对话框")},
                                       &_options.startupAction, Qt::Vertical),
                           section));

    // The program contacts no update service and collects nothing: the switches say so rather
    // than offer a choice that would do nothing.
    const auto addSwitch = [&](const QString& title, const QString& description,
                               const QString& note) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* toggle = new SwitchButton(title, this);
        toggle->setChecked(false);
        // Off and disabled, so the switch cannot be operated. The note is also set as its
        // description, which gives a screen reader the reason.
        toggle->setEnabled(false);
        toggle->setAccessibleDescription(note);
        row->addWidget(toggle);
        row->addWidget(FormStyle::label(note, 14, FormStyle::mutedColor, this));
        row->addStretch(1);
        section->layout()->addWidget(new SettingSection(title, description, row, section));
    };
    addSwitch(tr("自动检查更新"), tr("应用启动时自动检查新版本"), tr("此版本不联网检查更新"));
    addSwitch(tr("匿名使用数据收集"), tr("帮助我们改进产品（不包含个人信息）"),
              tr("本程序不收集任何使用数据"));
    return section;
}

QWidget* SettingsScreen::_buildReadingSettings() {
    QWidget* section = column(this);
    section->layout()->addWidget(new SectionTitle(tr("阅读设置"), {}, section));

    auto* modes = new QHBoxLayout;
    modes->setSpacing(16);
    using Layout = ReadingModeOption::Layout;
    QList<QAbstractButton*> modeTiles = {
        new ReadingModeOption(tr("单页"), Layout::single, this),
        new ReadingModeOption(tr("双页"), Layout::sideBySide, this),
        new ReadingModeOption(tr("连续"), Layout::continuous, this)};
    for (QAbstractButton* tile : modeTiles)
        modes->addWidget(tile);
    modes->addStretch(1);
    _bindGroup(modeTiles, {QStringLiteral("单页"), QStringLiteral("双页"), QStringLiteral("连续")},
               &_options.readingMode);
    section->layout()->addWidget(
        new SettingSection(tr("默认阅读模式"), tr("设置打开文档时的默认显示方式"), modes, section));

    auto* zoom = new QVBoxLayout;
    zoom->setSpacing(4);
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(FormStyle::label(tr("缩放级别"), 14, this));
    valueRow->addStretch(1);
    _zoomValue = FormStyle::label(percent(_options.zoomLevel), 14,
                                  AppTheme::role(&ColorScheme::primary), this, QFont::Medium);
    valueRow->addWidget(_zoomValue);
    zoom->addLayout(valueRow);
    _zoomSlider = new QSlider(Qt::Horizontal, this);
    _zoomSlider->setAccessibleName(tr("缩放级别"));
    _zoomSlider->setRange(50, 200);
    _zoomSlider->setSingleStep(kZoomStep);
    // Equal to the single step, so Page Up or a click in the groove moves by 10 as well.
    _zoomSlider->setPageStep(kZoomStep);
    // Set before valueChanged is connected, so building the screen does not write to _options.
    _zoomSlider->setValue(_options.zoomLevel);
    _zoomValue->setText(percent(_options.zoomLevel));
    _zoomSlider->setCursor(Qt::PointingHandCursor);
    AppTheme::follow(_zoomSlider, [slider = _zoomSlider] {
        const ColorScheme& theme = AppTheme::current();
        slider->setStyleSheet(
            QStringLiteral("QSlider{min-height:24px;}"
                           "QSlider::groove:horizontal{height:4px;background:%1;border-radius:2px;}"
                           "QSlider::sub-page:horizontal{background:%2;border-radius:2px;}"
                           "QSlider::handle:horizontal{background:%2;width:18px;margin:-7px 0;"
                           "border-radius:9px;}")
                .arg(theme.surfaceContainerHighest.name(), theme.primary.name()));
    });
    connect(_zoomSlider, &QSlider::valueChanged, this, [this](int value) {
        // The slider moves in steps of 10, as a dragged handle lands anywhere.
        const int snapped = int(std::lround(value / double(kZoomStep))) * kZoomStep;
        // A handle dragged to 137 gives lround(13.7) * 10 = 140. setValue(140) runs this handler
        // again with 140, which is stored and shown, and the outer call returns without storing
        // 137.
        if (snapped != value) {
            _zoomSlider->setValue(snapped);
            return;
        }
        _options.zoomLevel = value;
        _zoomValue->setText(percent(value));
    });
    zoom->addWidget(_zoomSlider);
    auto* marks = new QHBoxLayout;
    const QStringList markTexts = {percent(50), percent(100), percent(200)};
    for (int i = 0; i < markTexts.size(); ++i) {
        QLabel* mark = FormStyle::label(markTexts[i], 12, FormStyle::mutedColor, this);
        marks->addWidget(mark, 1,
                         i == 0   ? Qt::AlignLeft
                         : i == 1 ? Qt::AlignHCenter
                                  : Qt::AlignRight);
    }
    zoom->addLayout(marks);
    section->layout()->addWidget(
        new SettingSection(tr("默认缩放比例"), tr("设置文档的默认显示大小"), zoom, section));

    section->layout()->addWidget(
        new SettingSection(tr("翻页动画"), tr("设置翻页时的过渡效果"),
                           _radioGroup({QT_TRANSLATE_NOOP("SettingsScreen", "滑动"),
                                        QT_TRANSLATE_NOOP("SettingsScreen", "淡入淡出"),
                                        QT_TRANSLATE_NOOP("SettingsScreen", "无动画")},
                                       &_options.pageTurnAnimation, Qt::Horizontal),
                           section));

    // The choices are the stored texts of AppSettings::pageColourChoices().
    auto* colours = new QVBoxLayout;
    colours->setSpacing(12);
    // The literals are stored as they stand; the colour buttons below write the fourth one
    // themselves.
    colours->addLayout(_radioGroup({QT_TRANSLATE_NOOP("SettingsScreen", "原色"),
                                    QT_TRANSLATE_NOOP("SettingsScreen", "夜间"),
                                    QT_TRANSLATE_NOOP("SettingsScreen", "护眼"),
                                    QT_TRANSLATE_NOOP("SettingsScreen", "自定义")},
                                   &_options.pageColours, Qt::Horizontal));
    auto* custom = new QHBoxLayout;
    custom->setSpacing(16);
    // Each name goes with the member its button edits, so one loop serves paper and ink. The
    // pointers stay valid for the same reason as in _bindGroup().
    for (const auto& [name, field] : {std::pair{tr("纸张颜色"), &_options.customPaper},
                                      std::pair{tr("文字颜色"), &_options.customInk}}) {
        auto* button = new PageColourButton(name, this);
        custom->addWidget(button);
        // Picking a colour means the page is to be drawn in the chosen colours.
        connect(button, &PageColourButton::colourPicked, this, [this, field](const QColor& c) {
            *field = c;
            // Must be the same text as the last radio choice above. _showOptions() then moves the
            // check mark to that choice, which a change to _options alone would not do.
            _options.pageColours = QStringLiteral("自定义");
            _showOptions();
        });
        _showers << [button, field] { button->setColour(*field); };
    }
    custom->addStretch(1);
    colours->addLayout(custom);
    section->layout()->addWidget(new SettingSection(
        tr("页面配色"), tr("夜间阅读时页面为深色，图片保持原色"), colours, section));
    return section;
}

QWidget* SettingsScreen::_buildAnnotationSettings() {
    QWidget* section = column(this);
    section->layout()->addWidget(new SectionTitle(tr("批注设置"), {}, section));
    auto* dots = new QHBoxLayout;
    dots->setSpacing(8);
    auto* group = new QButtonGroup(this);
    QList<ColorOption*> options;
    for (QRgb rgb : AppSettings::annotationColors()) {
        auto* dot = new ColorOption(QColor::fromRgba(rgb), false, this);
        group->addButton(dot);
        dots->addWidget(dot);
        // The colour is captured by value, as the loop variable is gone when the click comes.
        connect(dot, &QAbstractButton::clicked, this,
                [this, rgb] { _options.annotationColor = QColor::fromRgba(rgb); });
        options << dot;
    }
    // Finds the dot by its accessible name, which ColorOption sets to the upper-case #RRGGBB form.
    // The option has to be put in the same form, and alpha takes no part in the match.
    _showers << [this, options] {
        for (ColorOption* dot : options)
            dot->setChecked(dot->accessibleName() ==
                            _options.annotationColor.name(QColor::HexRgb).toUpper());
    };
    _showers.back()();
    dots->addStretch(1);
    section->layout()->addWidget(
        new SettingSection(tr("默认批注颜色"), tr("设置批注工具的默认颜色"), dots, section));
    return section;
}

// Ties radio buttons to a number option, with the number itself as the button's id: a click on 3
// stores 3 without a table of choices. A choice of -1 would not work, as QButtonGroup takes that
// id as a request to assign one.
QLayout* SettingsScreen::_numberGroup(const QList<int>& choices,
                                      const std::function<QString(int)>& label, int* field) {
    auto* row = new QHBoxLayout;
    row->setSpacing(32);
    auto* group = new QButtonGroup(this);
    for (int value : choices) {
        auto* radio = themedRadio(label(value), this);
        group->addButton(radio, value);
        row->addWidget(radio);
    }
    _showers << [group, field] {
        // button() returns null for a number that is not offered. With choices 1, 3 and 5, a
        // stored 4 leaves the buttons as they are and the option keeps its 4 until one is clicked.
        if (QAbstractButton* radio = group->button(*field))
            radio->setChecked(true);
    };
    _showers.back()();
    row->addStretch(1);
    connect(group, &QButtonGroup::idClicked, this, [field](int value) { *field = value; });
    return row;
}

QWidget* SettingsScreen::_buildPerformanceSettings() {
    QWidget* section = column(this);
    section->layout()->addWidget(new SectionTitle(tr("性能设置"), {}, section));
    // The third argument of tr() replaces %n and also selects the plural form in languages that
    // have one.
    section->layout()->addWidget(
        new SettingSection(tr("预加载页数"), tr("设置当前页面前后预加载的页数"),
                           _numberGroup(
                               {1, 3, 5}, [](int pages) { return tr("%n页", nullptr, pages); },
                               &_options.preloadPages),
                           section));
    section->layout()->addWidget(new SettingSection(
        tr("页面缓存"), tr("设置已渲染页面占用的内存上限"),
        _numberGroup(
            AppSettings::pageCacheChoices(),
            [](int mib) { return QStringLiteral("%1 MiB").arg(mib); }, &_options.pageCacheMiB),
        section));
    return section;
}

QWidget* SettingsScreen::_buildShortcutSettings() {
    QWidget* section = column(this, 16);
    section->layout()->addWidget(
        new SectionTitle(tr("快捷键设置"), tr("自定义常用操作的快捷键"), section));
    // The list gets a pointer to the shortcuts in the working copy. _save() stores them with the
    // other options and announces the change.
    auto* list = new ShortcutList(&_options.shortcuts, section);
    section->layout()->addWidget(list);
    _showers << [list] { list->refresh(); };
    auto* add = new QPushButton(tr("添加自定义快捷键"), section);
    // The actions that have no key yet.
    auto* unbound = new QMenu(add);
    // Filled each time it opens, because edits in the list change which actions have no key.
    // clear() first removes the entries of the last opening.
    connect(unbound, &QMenu::aboutToShow, this, [this, unbound, list] {
        unbound->clear();
        for (const ShortcutAction& action : ShortcutBindings::actions()) {
            if (!_options.shortcuts.keys(action.id).isEmpty())
                continue;
            // The id is copied into the handler, which runs after the loop has ended. With `list`
            // as the context object, the connection ends when the list is destroyed.
            connect(unbound->addAction(action.shownName()), &QAction::triggered, list,
                    [list, id = action.id] { list->editAction(id); });
        }
        // A disabled entry explains why there is nothing to choose, where the menu would otherwise
        // be empty.
        if (unbound->isEmpty())
            unbound->addAction(tr("所有操作都已有快捷键"))->setEnabled(false);
    });
    add->setMenu(unbound);
    add->setCursor(Qt::PointingHandCursor);
    AppTheme::follow(add, [add] {
        const ColorScheme& theme = AppTheme::current();
        // The icon is made in a fixed colour, so it is created again along with the style sheet
        // when the theme changes.
        add->setIcon(Icons::icon(Icons::add, theme.primary, 18));
        add->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:%1;"
                                          "font-size:14px;font-weight:500;padding:8px 12px;}"
                                          "QPushButton:hover{background:%2;border-radius:18px;}"
                                          "QPushButton::menu-indicator{image:none;width:0;}")
                               .arg(theme.primary.name(), theme.surfaceContainer.name()));
    });
    auto* row = new QHBoxLayout;
    row->addWidget(add);
    row->addStretch(1);
    static_cast<QVBoxLayout*>(section->layout())->addLayout(row);
    return section;
}

QWidget* SettingsScreen::_buildActions() {
    auto* actions = new QWidget(this);
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addStretch(1);
    QPushButton* restore = FormStyle::outlinedButton(tr("恢复默认设置"), actions, Icons::restore);
    connect(restore, &QPushButton::clicked, this, &SettingsScreen::_askRestoreDefaults);
    row->addWidget(restore);
    QPushButton* save = FormStyle::filledButton(tr("保存设置"), actions);
    connect(save, &QPushButton::clicked, this, &SettingsScreen::_save);
    row->addWidget(save);
    return actions;
}

// Brings the controls in line with _options after code has changed it. The slider has no entry in
// _showers and is set separately. Its valueChanged handler then updates the percentage beside it,
// while the button groups stay silent, as they react only to clicks.
void SettingsScreen::_showOptions() {
    for (const auto& show : _showers)
        show();
    _zoomSlider->setValue(_options.zoomLevel);
}

// Returns whether the options were written, which mayLeave() uses to decide whether to go on. A
// message is shown in either case.
bool SettingsScreen::_save() {
    const std::optional<QString> error = _options.save();
    ShortMessage::showMessage(this, error ? tr("无法保存设置: %1").arg(*error) : tr("设置已保存"));
    // On failure _stored keeps its old value and no signal is sent, so the edits remain in
    // _options and can be saved again or discarded.
    if (error)
        return false;
    // Updated before the signals, so _stored already matches what was written when listeners run.
    _stored = _options;
    Q_EMIT ShortcutBindings::notifier()->changed();
    Q_EMIT AppSettings::notifier()->saved();
    // The theme is applied only when light or dark really changes, so saving some other option
    // does not restyle the application.
    if (_stored.darkTheme() != AppTheme::current().dark)
        AppTheme::apply(_stored.darkTheme() ? AppTheme::darkTheme : AppTheme::lightTheme);
    return true;
}

// True means the caller may leave at once, and `proceed` is not called. False means a question is
// open: `proceed` runs later, after a successful save or a discard. After a cancel or a failed
// save it does not run, so the caller must stay where it is.
bool SettingsScreen::mayLeave(std::function<void()> proceed) {
    if (!hasUnsavedChanges())
        return true;
    auto* ask = new QMessageBox(QMessageBox::Question, tr("保存更改？"), tr("设置有未保存的更改。"),
                                QMessageBox::NoButton, this);
    // open() returns at once and nothing here keeps the box, so it deletes itself when closed.
    ask->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* save = ask->addButton(tr("保存"), QMessageBox::AcceptRole);
    QPushButton* discard = ask->addButton(tr("放弃"), QMessageBox::DestructiveRole);
    // Cancel is the default, so a stray Enter neither saves nor throws the edits away.
    ask->setDefaultButton(ask->addButton(tr("取消"), QMessageBox::RejectRole));
    connect(save, &QPushButton::clicked, this, [this, proceed] {
        if (_save())
            proceed();
    });
    connect(discard, &QPushButton::clicked, this, [this, proceed] {
        // Assigned in place, which keeps the pointers held by the controls valid. The controls are
        // refreshed before `proceed` runs, so a screen that stays open shows the stored options.
        _options = _stored;
        _showOptions();
        proceed();
    });
    ask->open();
    return false;
}

// Confirming resets only the working copy. Nothing is written until _save() runs, and _stored
// keeps the earlier options, so the reset can still be discarded.
void SettingsScreen::_askRestoreDefaults() {
    auto* ask = new QMessageBox(QMessageBox::Question, tr("恢复默认设置"),
                                tr("将所有设置恢复为默认值？"), QMessageBox::NoButton, this);
    ask->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* restore = ask->addButton(tr("恢复"), QMessageBox::AcceptRole);
    ask->setDefaultButton(ask->addButton(tr("取消"), QMessageBox::RejectRole));
    connect(restore, &QPushButton::clicked, this, [this] {
        _options = AppSettings();
        _showOptions();
    });
    ask->open();
}

// The cast gives null when openScreen() returns no SettingsScreen, and the call then ends there.
// With an empty `section` the screen is opened without selecting or scrolling.
void SettingsScreen::open(const QString& section) {
    auto* screen = qobject_cast<SettingsScreen*>(
        TabRequests::installed()->openScreen([] { return new SettingsScreen; }, tabLabel()));
    if (screen && !section.isEmpty())
        screen->showSection(section);
}

QString SettingsScreen::tabLabel() {
    return tr("设置");
}

// `title` is the untranslated one from kSections, which is also what sectionClicked() carries.
void SettingsScreen::showSection(const QString& title) {
    _selectSection(title);
    _scrollToSection(title);
}

// Changes the selection without scrolling. _updateSelectedSection() depends on that: if it went
// through showSection(), the user's own scrolling would start an animation working against it.
void SettingsScreen::_selectSection(const QString& title) {
    _selectedSection = title;
    _sectionList->setSelected(title);
}

void SettingsScreen::_scrollToSection(const QString& title) {
    SectionTitle* key = _sectionKeys.value(title);
    if (!key)
        return;
    QScrollBar* bar = _content->verticalScrollBar();
    // Measured against the content widget, so the result does not depend on the current scroll
    // position. The clamp is for headings near the end: one at y 2400 with a scroll maximum of
    // 2000 gives 2000.
    const int target = std::clamp(key->mapTo(_content->widget(), QPoint(0, 0)).y(), bar->minimum(),
                                  bar->maximum());
    // Created on first use and then kept, so the steps below always work on the same animation.
    if (!_scrollAnimation) {
        _scrollAnimation = new QPropertyAnimation(bar, "value", this);
        _scrollAnimation->setDuration(kScrollDurationMs);
        _scrollAnimation->setEasingCurve(easeInOut());
    }
    // A second click during a scroll stops the first run and starts from where the bar stands now,
    // so the view does not jump back.
    _scrollAnimation->stop();
    _scrollAnimation->setStartValue(bar->value());
    _scrollAnimation->setEndValue(target);
    _scrollAnimation->start();
}

// Runs whenever the scroll bar's value changes. Positions are taken relative to the viewport, and
// as kSections runs from top to bottom, the last heading at or above the threshold wins. With
// headings at -700, -20 and 600 and a threshold of 0, the second section is selected.
void SettingsScreen::_updateSelectedSection() {
    QString reached;
    for (const SectionList::Section& section : kSections) {
        const SectionTitle* key = _sectionKeys.value(section.title);
        if (key && key->mapTo(_content->viewport(), QPoint(0, 0)).y() <= kSelectionThreshold)
            reached = section.title;
    }
    // With no heading reached, the selection stays as it was. Skipping an unchanged section avoids
    // making the list's icons again at each scroll step.
    if (!reached.isEmpty() && reached != _selectedSection)
        _selectSection(reached);
}
