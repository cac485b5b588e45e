#pragma once

#include "ui/settings/option_tile.h"

// A theme choice drawn as a miniature window: a primary title bar over three text lines, light
// or dark.
class ThemeOption : public OptionTile {
    Q_OBJECT
public:
    ThemeOption(const QString& label, bool dark, QWidget* parent = nullptr);

protected:
    void paintPreview(QPainter& painter, const QRectF& area) const override;

private:
    bool _dark;
};
