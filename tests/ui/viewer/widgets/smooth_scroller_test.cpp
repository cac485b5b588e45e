/*
 * Checks how a scroller adds up steps, keeps them within its range and stops. The fixture plays
 * the host: the scroller reads `position` through one function and the range through another, and
 * its moved signal writes the position back. Tests compare target(), which runs ahead at once,
 * with `position`, which catches up while the event loop runs in settle() or a wait.
 */
#include "ui/viewer/widgets/smooth_scroller.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

// A scroll host of 10 000 pixels that follows the scroller, as the PDF view does.
class SmoothScrollerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Rounds to whole pixels, so the scroller reads back a position that can differ slightly
        // from the one it sent. Steps must add up in spite of that.
        QObject::connect(&scroller, &SmoothScroller::moved,
                         [this](QPointF p) { position = QPointF(qRound(p.x()), qRound(p.y())); });
    }
    void settle() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !scroller.isRunning(); }, 5000));
    }

    QPointF position;
    // The range has no width, so x can only be 0, while y runs from 0 to 10000.
    SmoothScroller scroller{[this] { return position; }, [] { return QRectF(0, 0, 0, 10000); }};
};

TEST_F(SmoothScrollerTest, QuickStepsAddUpToAsManySteps) {
    struct Case {
        int steps;
        int gapMs; // between two steps; 0: all in one turn of the event loop
    };
    for (const Case c : {Case{3, 0}, Case{3, 30}, Case{20, 30}, Case{5, 120}}) {
        SCOPED_TRACE(testing::Message() << c.steps << " steps, " << c.gapMs << " ms apart");
        position = QPointF(0, 100);
        for (int i = 0; i < c.steps; ++i) {
            scroller.scrollBy(QPointF(0, 400), true);
            // Each step adds to the target and not to the position on screen: from 100, three
            // steps give 500, 900 and 1300.
            EXPECT_EQ(scroller.target(), QPointF(0, 100 + 400 * (i + 1)));
            if (c.gapMs)
                QTest::qWait(c.gapMs);
        }
        // Even after the longest gap of 120 ms the last step is still moving, so in the timed
        // cases each step met a running move.
        EXPECT_TRUE(scroller.isRunning());
        settle();
        EXPECT_EQ(position, QPointF(0, std::min(10000, 100 + 400 * c.steps)));
    }
}

TEST_F(SmoothScrollerTest, AStepAfterTheMoveEndedStartsFromWhereItEnded) {
    scroller.scrollBy(QPointF(0, 300), true);
    settle();
    EXPECT_EQ(position, QPointF(0, 300));
    scroller.scrollBy(QPointF(0, 300), true);
    EXPECT_EQ(scroller.target(), QPointF(0, 600));
    settle();
    EXPECT_EQ(position, QPointF(0, 600));
    // Moved by something else (a drag of the thumb) at rest: the next step starts there.
    position = QPointF(0, 2000);
    // Counts from the 2000 set outside the scroller and gives 1700; from the old target of 600 it
    // would give 300.
    scroller.scrollBy(QPointF(0, -300), true);
    settle();
    EXPECT_EQ(position, QPointF(0, 1700));
}

TEST_F(SmoothScrollerTest, StepsStopAtTheEndsAndAStepBackStartsFromTheEnd) {
    position = QPointF(0, 9000);
    for (int i = 0; i < 5; ++i)
        scroller.scrollBy(QPointF(0, 700), true);
    // Five steps would add up to 12500, but the target is held at 10000. The step back therefore
    // leads to 9300 at once, with no surplus to work off first.
    EXPECT_EQ(scroller.target(), QPointF(0, 10000));
    scroller.scrollBy(QPointF(0, -700), true);
    settle();
    EXPECT_EQ(position, QPointF(0, 9300));
    scroller.scrollTo(QPointF(-50, -50), true);
    settle();
    EXPECT_EQ(position, QPointF(0, 0));
}

TEST_F(SmoothScrollerTest, StepsWithoutAnimationMoveAtOnceOrJoinTheMoveUnderWay) {
    position = QPointF(0, 500);
    scroller.scrollBy(QPointF(0, 100), false);
    EXPECT_FALSE(scroller.isRunning());
    EXPECT_EQ(position, QPointF(0, 600));

    scroller.scrollBy(QPointF(0, 1000), true);
    // Joins the running move without ending it: 600 + 1000 + 100 = 1700.
    scroller.scrollBy(QPointF(0, 100), false); // a wheel step during a Page Down
    EXPECT_TRUE(scroller.isRunning());
    EXPECT_EQ(scroller.target(), QPointF(0, 1700));
    settle();
    EXPECT_EQ(position, QPointF(0, 1700));
}

TEST_F(SmoothScrollerTest, StopEndsTheMoveWhereItIs) {
    position = QPointF(0, 0);
    QObject::connect(&scroller, &SmoothScroller::finished, [] { FAIL() << "finished after stop"; });
    scroller.scrollBy(QPointF(0, 5000), true);
    // Long enough to get under way and too short to arrive, so stop() meets the move partway.
    QTest::qWait(60);
    scroller.stop();
    EXPECT_FALSE(scroller.isRunning());
    EXPECT_EQ(scroller.target(), position);
    EXPECT_LT(position.y(), 5000);
    scroller.scrollBy(QPointF(0, 10), false);
    EXPECT_EQ(position.y(), scroller.target().y());
}

} // namespace
