#pragma once

#include <QPointer>
#include <QSet>
#include <QVariantAnimation>
#include <QWidget>

class QLinearGradient;

// The area over which loading placeholders shimmer in step: one gradient sweeps across the
// whole area once a second. The sweep runs only while a placeholder inside is visible.
class Shimmer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPeriodMs = 1000;

    explicit Shimmer(QWidget* parent = nullptr);
    ~Shimmer() override;

    bool isRunning() const { return _shimmerController.state() == QAbstractAnimation::Running; }
    bool isSized() const { return width() > 0 && height() > 0; }
    // The gradient as it lies now, in the coordinates of a child at `offset` in this area.
    QLinearGradient gradient(QPoint offset) const;

    void attach(QWidget* placeholder);
    void detach(QWidget* placeholder);

Q_SIGNALS:
    void ticked();

private:
    QVariantAnimation _shimmerController;
    QSet<QWidget*> _shown;
};

// The placeholder of a result card while its service is awaited: two rounded bars, the second
// 80 narrower, with the shimmer of the enclosing Shimmer painted over them.
class LoadingSkeleton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 10;
    static constexpr int kBarGap = 4;
    static constexpr int kShorter = 80;

    explicit LoadingSkeleton(QWidget* parent = nullptr);
    ~LoadingSkeleton() override;

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    Shimmer* _findShimmer() const;

    QPointer<Shimmer> _shimmer;
};
