#pragma once

#include <QFrame>
#include <QPlainTextEdit>

class QToolButton;
class TextHandler;

// The text field of the text editor: mirrors its text, and any input-method composition under
// way, into the handler as it changes. Ctrl+Enter saves, Escape cancels.
class TextInputField : public QPlainTextEdit {
    Q_OBJECT
public:
    TextInputField(TextHandler* handler, QWidget* parent);

Q_SIGNALS:
    void submitted();
    void cancelled();

protected:
    void inputMethodEvent(QInputMethodEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TextHandler* _handler;
};

// The editor the text tool opens on a page: a white box whose text starts exactly at the anchor,
// at 14 page units × the page's scale, where the saved text will be drawn; a check mark saves
// and a cross cancels. It is a child of the page overlay and shown only there.
//
// The handler belongs to the document's tool manager and outlives the editor; `onDone` runs
// after a save or a cancel.
class TextInputOverlay : public QFrame {
    Q_OBJECT
public:
    TextInputOverlay(TextHandler* handler, double scale, std::function<void()> onDone,
                     QWidget* parent);

    TextInputField* field() const { return _field; }
    // Places the box for the page's current scale.
    void place(double scale);

private:
    void _finish(bool save);
    void _fitHeight();

    TextHandler* _handler;
    std::function<void()> _onDone;
    TextInputField* _field;
    QToolButton* _ok;
    QToolButton* _cancel;
};
