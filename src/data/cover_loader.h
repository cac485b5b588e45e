#pragma once

#include "data/cover_cache.h"

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

// Loads book covers off the UI thread: the file's digest, then the cached PNG, or else a render
// of page 1 that is stored in the cache. A cover is rendered once per file content, even when two
// books with equal content ask at the same moment. Only regular files are read: a shelf entry
// that is a named pipe or a device gets an error at once and blocks nothing.
class CoverLoader : public QObject {
    Q_OBJECT
public:
    static constexpr int kCoverWidth = 200;

    // Renders page 1 of a PDF `width` pixels wide; returns a null image or throws when it cannot
    // (PdfError(passwordProtected) for an encrypted file). Called on a worker thread.
    using Renderer = std::function<QImage(const QString& path, int width)>;
    // A cover, or a null image and the reason; `locked` when the file needs a password (its card
    // shows a lock, not an error).
    struct Result {
        QImage image;
        QString error;
        bool locked = false;
    };
    // Receives the result. Runs on the context object's thread.
    using Done = std::function<void(const Result& result)>;

    CoverLoader(CoverCache cache, Renderer renderer, QObject* parent = nullptr);
    ~CoverLoader() override;

    // Starts loading; `done` is called later on `context`'s thread, and never once `context` is
    // gone.
    void load(const QString& path, QObject* context, Done done);

    const CoverCache& cache() const { return _cache; }

private:
    Result _loadNow(const QString& path);
    std::shared_ptr<QMutex> _lockFor(const QString& md5);

    CoverCache _cache;
    Renderer _renderer;
    std::atomic<bool> _stopping{false};
    QThreadPool _pool;
    QMutex _locksMutex;
    std::map<QString, std::weak_ptr<QMutex>> _locks;
};
