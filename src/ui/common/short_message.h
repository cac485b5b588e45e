#pragma once

#include <QLabel>

// A short message at the bottom of the window that goes away by itself, for things the user must
// know but need not answer ("无法读取文件: …").
class ShortMessage : public QLabel {
    Q_OBJECT
public:
    static constexpr int kShownMs = 4000;

    // Shows `text` over the window of `anchor`; a newer message replaces an older one.
    static ShortMessage* showMessage(QWidget* anchor, const QString& text);

private:
    ShortMessage(const QString& text, QWidget* window);
    void _place();
    bool eventFilter(QObject* watched, QEvent* event) override;
};
