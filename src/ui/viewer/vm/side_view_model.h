#pragma once

#include <QObject>

// Which left panel (0 outline, 3 thumbnails, 4 search, 5 comments) and which right panel (0
// translation, 1 AI chat) a reader tab has chosen, and whether each is open.
class SideViewModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    static constexpr int kOutlinePanel = 0;
    static constexpr int kThumbnailPanel = 3;
    static constexpr int kSearchPanel = 4;
    static constexpr int kCommentPanel = 5;
    static constexpr int kTranslationPanel = 0;
    static constexpr int kChatPanel = 1;

    int leftPanelIndex() const { return _leftPanelIndex; }
    int rightPanelIndex() const { return _rightPanelIndex; }
    bool leftPanelVisible() const { return _leftPanelVisible; }
    bool rightPanelVisible() const { return _rightPanelVisible; }

    // The chosen panel again closes or reopens it; another panel is chosen and shown.
    void toggleOutline(int index);
    void toggleROutline(int index);
    // Chooses the right panel and shows it; an open one stays open.
    void showRightPanel(int index);
    // Chooses the left panel and shows it, an open one staying open; the panel is asked to take
    // the keyboard focus (leftPanelRequested) either way.
    void showLeftPanel(int index);

Q_SIGNALS:
    void changed();
    void leftPanelRequested(int index);

private:
    int _leftPanelIndex = -1;
    int _rightPanelIndex = -1;
    bool _leftPanelVisible = false;
    bool _rightPanelVisible = false;
};
