#include "ui/pdftools/vm/pdf_tool_runner.h"
#include "utils/work_pool.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

PdfToolRunner::PdfToolRunner(QObject* parent)
    : QObject(parent) {}

PdfToolRunner::~PdfToolRunner() {
    cancel();
}

bool PdfToolRunner::start(Job job) {
    if (_state)
        return false;
    auto state = std::make_shared<State>();
    _state = state;
    const QPointer<PdfToolRunner> self(this);
    // Everything the worker reports goes through the application object, which outlives every
    // form; the pointer to this runner is only looked at back on the UI thread.
    const auto post = [self](auto&& call) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, call = std::forward<decltype(call)>(call)] {
                if (self)
                    call(self.data());
            },
            Qt::QueuedConnection);
    };
    (void)QtConcurrent::run(workPool(), [state, job = std::move(job), post]() mutable {
        pdftools::Progress progress;
        progress.cancelled = [state] { return state->cancelled.load(); };
        progress.report = [state, post](int done, int total) {
            // At most one report per percent, so a long run does not flood the event queue.
            const int percent = total > 0 ? int(qint64(done) * 100 / total) : 0;
            if (state->lastReported.exchange(percent) == percent)
                return;
            post([state, done, total](PdfToolRunner* runner) {
                if (runner->_state == state)
                    Q_EMIT runner->progressed(done, total);
            });
        };
        bool ok = true;
        QString message;
        QStringList files;
        try {
            files = job(progress);
        } catch (const pdftools::PdfToolCancelled&) {
            ok = false;
        } catch (const PdfError& e) {
            ok = false;
            message = e.message();
        } catch (const std::exception& e) {
            ok = false;
            message = QString::fromUtf8(e.what());
        }
        post([state, ok, message, files](PdfToolRunner* runner) {
            if (runner->_state != state)
                return;
            runner->_state.reset();
            Q_EMIT runner->finished(ok, message, files);
        });
        // Only now, with the result on its way: what the job holds (the documents a tool left
        // to it, see pdftools::Leftovers) can take a while to free.
        job = nullptr;
    });
    return true;
}

void PdfToolRunner::cancel() {
    if (_state)
        _state->cancelled = true;
}
