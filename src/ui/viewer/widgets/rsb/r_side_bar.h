#pragma once

#include "ui/viewer/widgets/rsb/document_text_source.h"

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

    // Where the AI chat's "询问所选内容" takes the reader's text from.
    void setDocumentTextSource(DocumentTextSource source) { _documentText = std::move(source); }
    // Widens the panel by the strip along its right edge that the unfolded strip lies over, so
    // that the strip never covers its content.
    void setCoveredEdge(int pixels);

    // Opens the AI chat (keeping its conversation if it is open) with `text` quoted in its
    // composer, ready for the user's question. The reader's "询问 AI" goes through here.
    void askAi(const QString& text);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void _refresh();
    QWidget* _makePanel(int index);

    SideViewModel* _side;
    DocumentTextSource _documentText;
    QWidget* _panel = nullptr;
    int _panelIndex = -1;
};
