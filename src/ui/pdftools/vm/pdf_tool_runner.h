#pragma once

#include "pdf/tools/pdf_tools.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

// Runs one PDF tool operation at a time on a worker thread and reports back on the UI thread.
// The UI thread never waits for the work: destroying the runner (its form's tab closed) only
// asks the work to stop, and whatever it still reports is dropped. UI thread only.
class PdfToolRunner : public QObject {
    Q_OBJECT
public:
    // The operation; returns the files it wrote. Throws PdfError (PdfToolCancelled on cancel).
    // What it holds is freed on the worker after its result is reported.
    using Job = std::function<QStringList(const pdftools::Progress& progress)>;

    explicit PdfToolRunner(QObject* parent = nullptr);
    ~PdfToolRunner() override;

    // Starts `job` unless one is running (then false).
    bool start(Job job);
    void cancel();
    bool isRunning() const { return _state != nullptr; }

Q_SIGNALS:
    void progressed(int done, int total);
    // `files` are what was written; on failure `message` says why (empty after a cancel).
    void finished(bool succeeded, const QString& message, const QStringList& files);

private:
    struct State {
        std::atomic_bool cancelled{false};
        std::atomic_int lastReported{-1};
    };
    std::shared_ptr<State> _state;
};
