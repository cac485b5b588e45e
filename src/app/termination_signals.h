#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (logout, shutdown, Ctrl+C, a closed terminal) into a Qt signal
// on the UI thread, so the program can save and quit as if its window had been closed. The
// handler only writes the signal's number into a pipe (the one thing it may safely do); the
// notifier on the pipe's other end does the rest. One instance per process.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    void received(int signalNumber);

private:
    void _readPipe();

    QSocketNotifier* _notifier = nullptr;
};
