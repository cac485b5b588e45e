#pragma once

#include <QToolButton>

struct ColorScheme;

// A toolbar button of the reader's top bar: an 18-pixel icon on a rounded square, in the theme's
// primary colour on a tint of it while highlighted, in its text colour on a faint tint otherwise;
// a ring of the primary colour while it has the keyboard focus. Pressing it does not change the
// highlight; its owner sets it from the state it shows, and screen readers hear it as checked.
class TopBarButton : public QToolButton {
    Q_OBJECT
public:
    TopBarButton(char16_t glyph, const QString& name, QWidget* parent = nullptr);

    bool isHighlighted() const { return isChecked(); }
    void setHighlighted(bool on);
    // For buttons that show their state by the icon's colour alone (undo, redo): a role of the
    // theme, followed when the theme changes; null goes back to the highlight's colours.
    void setIconRole(QColor ColorScheme::*role);
    void setBackgroundShown(bool shown);
    // The icon's colour now, and the opacity of the highlight's tint.
    QColor iconColor() const;
    static constexpr double kHighlightAlpha = 0.12;

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override;

private:
    const char16_t _glyph;
    QColor ColorScheme::*_iconRole = nullptr;
    bool _backgroundShown = true;
};
