#pragma once

#include <QToolButton>

// A toolbar button of the reader's top bar: an 18-pixel icon on a rounded square, blue on light
// blue while highlighted, dark on faint grey otherwise. Pressing it does not change the
// highlight; its owner sets it from the state it shows, and screen readers hear it as checked.
class TopBarButton : public QToolButton {
    Q_OBJECT
public:
    TopBarButton(char16_t glyph, const QString& name, QWidget* parent = nullptr);

    bool isHighlighted() const { return isChecked(); }
    void setHighlighted(bool on);
    // For buttons that show their state by the icon's colour alone (hand, undo, redo).
    void setIconColor(const QColor& color);
    void setBackgroundShown(bool shown);

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override;

private:
    const char16_t _glyph;
    bool _backgroundShown = true;
};
