#include "ui/viewer/widgets/cross_fade.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>

namespace CrossFade {

void start(QWidget* target) {
    // One fade at a time: a new jump during a fade starts from what is on screen now.
    for (QLabel* old :
         target->findChildren<QLabel*>(QStringLiteral("crossFade"), Qt::FindDirectChildrenOnly))
        delete old;
    auto* picture = new QLabel(target);
    picture->setObjectName(QStringLiteral("crossFade"));
    picture->setPixmap(target->grab());
    picture->setGeometry(target->rect());
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* effect = new QGraphicsOpacityEffect(picture);
    picture->setGraphicsEffect(effect);
    picture->show();
    picture->raise();
    auto* fade = new QPropertyAnimation(effect, "opacity", picture);
    fade->setDuration(kDurationMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    QObject::connect(fade, &QPropertyAnimation::finished, picture, &QObject::deleteLater);
    fade->start();
}

} // namespace CrossFade
