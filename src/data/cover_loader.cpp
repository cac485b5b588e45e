/*
 * Produces cover images on a two-thread pool and posts each result to the receiver's thread.
 * load() queues the work; _loadNow() hashes the file, takes the lock for that digest, tries the
 * cache and renders only when that gives no image.
 */
#include "data/cover_loader.h"

#include "pdf/pdf_error.h"
#include "utils/file_utils.h"

#include <QBuffer>
#include <QPointer>
#include <QTextStream>

CoverLoader::CoverLoader(CoverCache cache, Renderer renderer, QObject* parent)
    : QObject(parent)
    , _cache(std::move(cache))
    , _renderer(std::move(renderer)) {
    // Digests read whole files: two at a time keep the disk busy without starving rendering.
    _pool.setMaxThreadCount(2);
}

CoverLoader::~CoverLoader() {
    // Digests of big files stop at their next megabyte; renders are stopped by the engine when
    // the program quits.
    _stopping = true;
    // Drops queued loads, whose done is then never called; running ones use this object's members,
    // so the wait must end before those are destroyed.
    _pool.clear();
    _pool.waitForDone();
}

void CoverLoader::load(const QString& path, QObject* context, Done done) {
    QPointer<QObject> receiver(context);
    _pool.start([this, path, receiver, done = std::move(done)] {
        Result result = _loadNow(path);
        if (!result.error.isEmpty())
            QTextStream(stdout) << "Error loading thumbnail: " << result.error << Qt::endl;
        if (receiver)
            QMetaObject::invokeMethod(
                receiver, [done, result] { done(result); }, Qt::QueuedConnection);
    });
}

std::shared_ptr<QMutex> CoverLoader::_lockFor(const QString& md5) {
    QMutexLocker guard(&_locksMutex);
    // Sweeps entries whose last holder is gone, so the map does not keep one for every digest
    // seen.
    std::erase_if(_locks, [](const auto& entry) { return entry.second.expired(); });
    std::shared_ptr<QMutex> lock = _locks[md5].lock();
    if (!lock) {
        lock = std::make_shared<QMutex>();
        _locks[md5] = lock;
    }
    return lock;
}

CoverLoader::Result CoverLoader::_loadNow(const QString& path) {
    const auto md5 = FileUtils::md5OfFile(path, &_stopping);
    if (!md5)
        return {{}, QStringLiteral("cannot read ") + path};
    const std::shared_ptr<QMutex> lock = _lockFor(*md5);
    // A second load of equal content waits here, then normally finds the first one's PNG in the
    // cache. Declared after lock, so it unlocks before the mutex can be freed.
    QMutexLocker sameContent(lock.get());
    if (const auto cached = _cache.get(*md5)) {
        // A cached file that does not decode falls through to a render, whose PNG replaces it.
        QImage image(*cached);
        if (!image.isNull())
            return {image, {}};
    }
    QImage image;
    try {
        image = _renderer(path, kCoverWidth);
    } catch (const PdfError& e) {
        return {{}, e.message(), e.kind() == PdfError::Kind::passwordProtected};
    } catch (const std::exception& e) {
        return {{}, QString::fromUtf8(e.what())};
    }
    if (image.isNull())
        return {{}, QStringLiteral("no image for ") + path};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.save(&buffer, "PNG"))
        _cache.put(*md5, png);
    return {image, {}};
}
