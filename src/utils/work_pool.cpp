#include "utils/work_pool.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

QThreadPool* workPool() {
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(std::max(4, 2 * QThread::idealThreadCount()));
        // The application waits for the work as it goes (as it does for Qt's own pool), while
        // everything the work reports to still exists.
        qAddPostRoutine([] { workPool()->waitForDone(); });
        return made;
    }();
    return pool;
}
