#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>

class CoverLoader;
class QPainter;
class QVariantAnimation;

// The cover of a book card: page 1 of the PDF, loaded through the CoverLoader the first time it
// is painted. Shows a spinner while loading and a grey document icon when there is no picture.
class Cover : public QObject {
    Q_OBJECT
public:
    Cover(CoverLoader* loader, QString path, QObject* parent = nullptr);

    const QString& path() const { return _path; }
    bool isLoading() const { return _loading; }
    bool hasPicture() const { return !_picture.isNull() && _error.isEmpty(); }
    const QString& error() const { return _error; }
    // The file needs a password: the cover shows a lock instead of the error icon.
    bool isLocked() const { return _locked; }

    // Paints into `area` (the card's top part, top corners rounded).
    void paint(QPainter& painter, const QRectF& area);

Q_SIGNALS:
    void changed();

private:
    void _loadThumbnail();

    QPointer<CoverLoader> _loader;
    QString _path;
    QImage _picture;
    QString _error;
    bool _loading = true;
    bool _locked = false;
    bool _started = false;
    QVariantAnimation* _spinner;
};
