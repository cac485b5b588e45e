#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QToolButton;

// Where the user writes a question: the text field ("输入消息"; Enter sends, Shift+Enter starts a
// new line), "询问所选内容", "停止" while replies are coming and "发送".
class ChatComposer : public QWidget {
    Q_OBJECT
public:
    // A quoted passage longer than this is cut, so that a huge selection cannot flood the
    // question.
    static constexpr int kMaxQuote = 12000;

    explicit ChatComposer(QWidget* parent = nullptr);

    QPlainTextEdit* input() const { return _input; }
    QPushButton* sendButton() const { return _send; }
    QPushButton* stopButton() const { return _stop; }
    QToolButton* askSelectionButton() const { return _askSelection; }

    // Shows "停止" while replies are under way.
    void setBusy(bool busy);
    // Puts `passage` before what is written, as a Markdown quote, and gives the field focus.
    void quote(const QString& passage);

Q_SIGNALS:
    // The field's text as typed; the field is emptied.
    void sendRequested(const QString& text);
    void stopRequested();
    void askSelectionRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _submit();

    QPlainTextEdit* _input;
    QToolButton* _askSelection;
    QPushButton* _stop;
    QPushButton* _send;
};
