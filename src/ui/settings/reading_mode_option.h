#pragma once

#include "ui/settings/option_tile.h"

// A reading-mode choice drawn as pages on white: one page, two side by side, or three stacked.
class ReadingModeOption : public OptionTile {
    Q_OBJECT
public:
    enum class Layout { single, sideBySide, continuous };

    ReadingModeOption(const QString& label, Layout layout, QWidget* parent = nullptr);

protected:
    void paintPreview(QPainter& painter, const QRectF& area) const override;

private:
    Layout _layout;
};
