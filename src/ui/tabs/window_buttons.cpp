/*
 * Builds the minimise, maximise and close buttons and passes their clicks to a WindowManager.
 * Clicks do not alter the buttons themselves: the maximise button changes its glyph and name only
 * when setMaximized() is called. That method and the styling function in makeButton() share the
 * glyph property on the button, which holds the glyph now shown.
 */
#include "ui/tabs/window_buttons.h"

#include "ui/common/app_theme.h"
#include "ui/common/icons.h"
#include "ui/common/window_manager.h"
#include "ui/tabs/tab_strip.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {

// The button belongs to `parent`. `danger` gives it a fixed hover colour in place of the theme's.
QToolButton* makeButton(QWidget* parent, char16_t glyph, const QString& name, bool danger) {
    auto* b = new QToolButton(parent);
    b->setIconSize({16, 16});
    b->setAccessibleName(name);
    b->setToolTip(name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(WindowButtons::kButtonWidth, TabStrip::kHeight);
    AppTheme::follow(b, [b, glyph, danger] {
        const ColorScheme& theme = AppTheme::current();
        // The maximise button changes its glyph with the window state; keep the one it shows.
        const char16_t shown =
            b->property("glyph").isValid() ? char16_t(b->property("glyph").toUInt()) : glyph;
        b->setIcon(Icons::icon(shown, theme.onSurfaceVariant, 16));
        b->setStyleSheet(QStringLiteral("QToolButton{border:none;background:transparent;}"
                                        "QToolButton:hover{background:%1;}")
                             .arg(danger ? QStringLiteral("#E81123") : theme.surfaceDim.name()));
    });
    return b;
}

} // namespace

WindowButtons::WindowButtons(WindowManager* windowManager, QWidget* parent)
    : QWidget(parent)
    , _windowManager(windowManager) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _minimize = makeButton(this, Icons::minimize, tr("最小化"), false);
    _maximize = makeButton(this, Icons::cropSquare, tr("最大化"), false);
    _close = makeButton(this, Icons::close, tr("关闭窗口"), true);
    layout->addWidget(_minimize);
    layout->addWidget(_maximize);
    layout->addWidget(_close);
    connect(_minimize, &QToolButton::clicked, this, [this] {
        if (_windowManager)
            _windowManager->minimize();
    });
    // Asks the manager for the state at the moment of the click rather than relying on the last
    // setMaximized().
    connect(_maximize, &QToolButton::clicked, this, [this] {
        if (!_windowManager)
            return;
        if (_windowManager->isMaximized())
            _windowManager->unmaximize();
        else
            _windowManager->maximize();
    });
    connect(_close, &QToolButton::clicked, this, [this] {
        if (_windowManager)
            _windowManager->close();
    });
}

// Three buttons of 46 with no spacing or margins: 138 by 40. TabStrip gives its trailing widget
// the width of this hint.
QSize WindowButtons::sizeHint() const {
    return {3 * kButtonWidth, TabStrip::kHeight};
}

void WindowButtons::setMaximized(bool maximized) {
    _maximized = maximized;
    const QString name = maximized ? tr("还原") : tr("最大化");
    const char16_t glyph = maximized ? Icons::filterNone : Icons::cropSquare;
    // The styling function reads this property whenever it runs; without it a restyle would bring
    // back the glyph given to makeButton().
    _maximize->setProperty("glyph", uint(glyph));
    _maximize->setIcon(Icons::icon(glyph, AppTheme::current().onSurfaceVariant, 16));
    _maximize->setAccessibleName(name);
    _maximize->setToolTip(name);
}
