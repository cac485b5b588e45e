#pragma once

#include <QWidget>

class SideViewModel;

// The reader's 250-wide right panel: translation or AI chat, as the side model chooses. It shows
// and hides itself with the side model's right panel. Its content is built afresh each time it is
// shown or switched and dropped when it is hidden, so a conversation ends with its panel.
class RSideBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 250;

    // The side model belongs to the reader tab and outlives the panel.
    explicit RSideBar(SideViewModel* side, QWidget* parent = nullptr);

    // The content shown now; null when there is none.
    QWidget* currentPanel() const { return _panel; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void _refresh();
    QWidget* _makePanel(int index);

    SideViewModel* _side;
    QWidget* _panel = nullptr;
    int _panelIndex = -1;
};
