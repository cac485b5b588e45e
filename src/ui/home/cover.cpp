/*
 * Draws a cover into a rectangle of the caller's painter and asks for the picture only on the
 * first paint. The loader's callback stores the result and emits changed, as does each spinner
 * step, so the owner has to repaint on that signal for the picture or the animation to show.
 */
#include "ui/home/cover.h"

#include "data/cover_loader.h"
#include "ui/common/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {
const QColor kBackground(0xFFF2F2F7u);
const QColor kIconGrey(0xFF8E8E93u);
constexpr qreal kRadius = 8;
} // namespace

Cover::Cover(CoverLoader* loader, QString path, QObject* parent)
    : QObject(parent)
    , _loader(loader)
    , _path(std::move(path))
    , _spinner(new QVariantAnimation(this)) {
    _spinner->setStartValue(0.0);
    _spinner->setEndValue(360.0);
    _spinner->setDuration(900);
    _spinner->setLoopCount(-1);
    connect(_spinner, &QVariantAnimation::valueChanged, this, &Cover::changed);
}

void Cover::_loadThumbnail() {
    // Set before anything can fail, so later paints don't ask again, even after an error.
    _started = true;
    if (!_loader) {
        _loading = false;
        _error = QStringLiteral("no cover loader");
        return;
    }
    _spinner->start();
    _loader->load(_path, this, [this](const CoverLoader::Result& result) {
        _picture = result.image;
        _error = result.error;
        _locked = result.locked;
        _loading = false;
        _spinner->stop();
        Q_EMIT changed();
    });
}

void Cover::paint(QPainter& p, const QRectF& area) {
    if (!_started)
        _loadThumbnail();
    p.save();
    QPainterPath clip;
    // The rounded shape reaches kRadius below the area, and the intersection cuts that part off:
    // for a height of 100 the lower curves lie between 100 and 108, so only the top corners look
    // round.
    clip.addRoundedRect(area.adjusted(0, 0, 0, kRadius), kRadius, kRadius);
    p.setClipPath(clip.intersected([&] {
        QPainterPath r;
        r.addRect(area);
        return r;
    }()));
    p.fillRect(area, kBackground);
    if (_loading) {
        const QRectF ring(area.center() - QPointF(10, 10), QSizeF(20, 20));
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kIconGrey, 2.5, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise; the minus sign makes the
        // ring turn clockwise, with 90 degrees becoming -1440.
        const int start = int(-_spinner->currentValue().toDouble() * 16);
        p.drawArc(ring, start, 270 * 16);
    } else if (hasPicture()) {
        QSizeF size = _picture.size();
        size.scale(area.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), size);
        target.moveCenter(area.center());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, _picture);
    } else {
        // An encrypted file is no error: it shows a lock until it is opened with its password.
        p.setFont(Icons::font(48));
        p.setPen(kIconGrey);
        p.drawText(area, Qt::AlignCenter,
                   QString(QChar(_locked ? Icons::lock : Icons::description)));
    }
    p.restore();
}
