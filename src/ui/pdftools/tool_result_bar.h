#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class PdfToolRunner;
class QLabel;
class QProgressBar;
class QPushButton;

// Under a tool form's settings: the progress of the running operation, then its outcome — a
// message, and for a success "打开" (the result in a reader tab, or in the system's program for
// other formats) and "在文件夹中显示". Follows the runner it is given.
class ToolResultBar : public QWidget {
    Q_OBJECT
public:
    ToolResultBar(PdfToolRunner* runner, QWidget* parent = nullptr);

    QString message() const;
    const QStringList& files() const { return _files; }
    // Shows a message that is not the outcome of a run (an input the form refuses).
    void showError(const QString& message);
    // Adds a line under the outcome of a successful run.
    void showNote(const QString& note);
    // The message of a run that wrote one file, with %1 for its path ("已完成：%1" by default).
    void setDoneText(const QString& text) { _doneText = text; }
    // A run starts: the progress shows, the last outcome goes.
    void showRunning();
    // The inputs changed: the last outcome no longer applies.
    void clearMessage();

    // What "打开" does with a file; by default a PDF opens in a reader tab.
    using Opener = std::function<void(const QString& path)>;
    static void setOpener(Opener opener);

private:
    void _finished(bool succeeded, const QString& message, const QStringList& files);
    // Scrolls the settings the bar lies in, if they scroll, until it is in view.
    void _bringIntoView();

    QProgressBar* _progress;
    QLabel* _message;
    bool _failed = false; // the message says what went wrong
    std::function<void()> _restyleMessage;
    QPushButton* _open;
    QPushButton* _reveal;
    QStringList _files;
    QString _doneText;
};
