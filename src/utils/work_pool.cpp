#include "utils/work_pool.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

QThreadPool* workPool() {
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool(QCoreApplication::instance());
        made->setMaxThreadCount(std::max(4, 2 * QThread::idealThreadCount()));
        return made;
    }();
    return pool;
}
