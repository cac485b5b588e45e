#pragma once

#include <QFrame>

class PageRecognition;
class QLabel;
class QPushButton;
class QToolButton;

// The reader's bar above the pages about text recognition: that the document is a scan without
// a text layer, with "识别文字" and a button that turns the offer down; then the recognition's
// progress; or why it cannot run. Hidden while there is nothing to say.
class ScanNoticeBar : public QFrame {
    Q_OBJECT
public:
    ScanNoticeBar(PageRecognition* recognition, QWidget* parent);

    QLabel* message() const { return _message; }
    QPushButton* recogniseButton() const { return _recognise; }
    QToolButton* closeButton() const { return _close; }

private:
    void _update();
    void _closeClicked();

    PageRecognition* _recognition;
    QLabel* _message;
    QPushButton* _recognise;
    QToolButton* _close;
    bool _hidden = false; // closed while recognising: the work goes on out of sight
};
