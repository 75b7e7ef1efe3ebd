// The progress tracker on a real window (offscreen platform), with a clock the
// tests drive: no verdict depends on real time passing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>

#include "testkit/PendingInput.h"
#include "toolbox/UProgress.h"
#include "toolbox/UWorking.h"

namespace {

std::string Text(const QLabel* label) {
    return label->text().toStdString();
}

TEST(TFWorking, LaysOutItsNamedControlsAsDesigned) {
    TFWorking window;
    EXPECT_EQ(window.objectName(), "FWorking");
    EXPECT_STREQ(window.metaObject()->className(), "TFWorking");
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window.size(), QSize(345, 137));
    EXPECT_TRUE(window.isHidden());
    EXPECT_EQ(window.PData->geometry(), window.rect());
    EXPECT_EQ(window.PData->frameShadow(), QFrame::Sunken);

    struct Control {
        QWidget* widget;
        const char* name;
        QRect geometry;
    };
    for (const Control& control : {
             Control{window.LCaption, "LCaption", {2, 10, 341, 13}},
             Control{window.Progressbar1, "Progressbar1", {6, 40, 329, 16}},
             Control{window.LElapsed, "LElapsed", {6, 62, 311, 13}},
             Control{window.LRemaining, "LRemaining", {6, 81, 311, 13}},
             Control{window.BStop, "BStop", {134, 100, 75, 25}},
         }) {
        EXPECT_EQ(control.widget->objectName(), control.name);
        EXPECT_EQ(control.widget->parentWidget(), window.PData) << control.name;
        EXPECT_EQ(control.widget->geometry(), control.geometry) << control.name;
    }
    EXPECT_TRUE(window.LCaption->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(window.BStop->text(), "Stop");
}

class ProgressTracker : public ::testing::Test {
protected:
    void StepAt(double time) {
        now_ = time;
        progress_.Step();
    }
    // Steps that come within the same instant as the last one.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) progress_.Step();
    }
    std::string Title() const { return window_.windowTitle().toStdString(); }

    double now_ = 1000;
    MProgress progress_{[this] { return now_; }};
    TFWorking& window_ = *progress_.Window();
    QProgressBar& bar_ = *window_.Progressbar1;
};

TEST_F(ProgressTracker, StartShowsOnlyTheCaptionAndResetsTheOperation) {
    progress_.Start("Loading...", 1, 20, false, true);
    progress_.PendingSteps = 7;  // left over from an unfinished operation
    progress_.Stopped = true;
    now_ = 1010;
    progress_.Start("Saving...", 1, 20, false, true);

    EXPECT_TRUE(window_.isVisible());
    EXPECT_EQ(Title(), "Saving...");
    EXPECT_EQ(Text(window_.LCaption), "Saving...");
    EXPECT_EQ(Text(window_.LElapsed), "Elapsed time: 0s");
    EXPECT_EQ(Text(window_.LRemaining), "Estimated remaining time: Unknown");
    EXPECT_TRUE(window_.LElapsed->isHidden());
    EXPECT_TRUE(window_.LRemaining->isHidden());
    EXPECT_TRUE(bar_.isHidden());
    EXPECT_EQ(bar_.minimum(), 1);
    EXPECT_EQ(bar_.maximum(), 20);
    EXPECT_EQ(bar_.value(), 1);
    EXPECT_EQ(progress_.PendingSteps, 0);
    EXPECT_FALSE(progress_.Stopped);
    EXPECT_EQ(progress_.StartTime, 1010);
}

TEST_F(ProgressTracker, CentresWithThePreviousHeightThenSetsTheNewOne) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    auto centredTop = [&](int height) {
        const int free = screen.height() - height;
        return screen.y() + (free >= 0 ? free / 2 : -((1 - free) / 2));
    };
    const int left = screen.x() + (screen.width() - 345) / 2;

    progress_.Start("Saving...", 1, 5, false, true);
    EXPECT_EQ(window_.pos(), QPoint(left, centredTop(137)));  // as designed
    EXPECT_EQ(window_.height(), 100);

    progress_.Start("Updating...", 0, 25, true, true);
    EXPECT_EQ(window_.pos(), QPoint(left, centredTop(100)));
    EXPECT_EQ(window_.height(), 135);
}

TEST_F(ProgressTracker, OnlyAnInteractiveWindowShowsTheStopButton) {
    for (bool interactive : {false, true, false}) {
        progress_.Start("Applying....", 0, 3, interactive, true);
        EXPECT_EQ(progress_.Interactive, interactive);
        EXPECT_EQ(window_.height(), interactive ? 135 : 100);
        EXPECT_EQ(window_.width(), 345);
        EXPECT_EQ(window_.PData->geometry(), window_.rect());
        EXPECT_EQ(window_.BStop->visibleRegion().isEmpty(), !interactive) << interactive;
    }
}

TEST_F(ProgressTracker, RefreshesAtMostEveryHalfSecondAddingTheStepsInOneMove) {
    progress_.Start("Loading...", 0, 10, false, true);

    // The last refresh lies long ago: the first step shows everything at once.
    StepAt(1000.25);
    EXPECT_TRUE(window_.LElapsed->isVisible());
    EXPECT_TRUE(bar_.isVisible());
    EXPECT_TRUE(window_.LRemaining->isVisible());
    EXPECT_EQ(Text(window_.LElapsed), "Elapsed time: 0s");
    EXPECT_EQ(Text(window_.LRemaining), "Estimated remaining time: ?");
    EXPECT_EQ(Title(), "0%");
    EXPECT_EQ(bar_.value(), 1);
    EXPECT_EQ(progress_.LastRefresh, 1000.25);
    EXPECT_EQ(progress_.PendingSteps, 0);

    // Exactly half a second later is not later than half a second: it only counts.
    StepAt(1000.75);
    EXPECT_EQ(progress_.PendingSteps, 1);
    EXPECT_EQ(bar_.value(), 1);
    EXPECT_EQ(progress_.LastRefresh, 1000.25);

    StepAt(1000.8125);
    EXPECT_EQ(bar_.value(), 3);
    EXPECT_EQ(progress_.PendingSteps, 0);
    EXPECT_EQ(Title(), "10%");  // 1 of 10, read before the pending steps are added
    EXPECT_EQ(Text(window_.LElapsed), "Elapsed time: 1s");
    EXPECT_EQ(Text(window_.LRemaining), "Estimated remaining time: 7s");  // 0.8125 s x 9 / 1.001

    // A new operation keeps the time of the last refresh.
    now_ = 1000.875;
    progress_.Start("Saving...", 0, 10, false, true);
    StepAt(1001.25);
    EXPECT_EQ(progress_.PendingSteps, 1);
    EXPECT_TRUE(bar_.isHidden());
}

TEST_F(ProgressTracker, TheBarHoldsAtItsMaximumAndTheEndReadsAHundredPercent) {
    progress_.Start("Loading...", 1, 20, false, true);
    StepAt(1001);
    Steps(18);
    StepAt(1002);  // 19 steps onto position 2
    EXPECT_EQ(bar_.value(), 20);
    EXPECT_EQ(Title(), "5%");

    StepAt(1003);
    EXPECT_EQ(bar_.value(), 20);
    EXPECT_EQ(Title(), "100%");
    EXPECT_EQ(Text(window_.LRemaining), "Estimated remaining time: 0s");
    EXPECT_EQ(Text(window_.LElapsed), "Elapsed time: 3s");
}

TEST_F(ProgressTracker, TitleAndEstimateFollowThePositionAndTheElapsedTime) {
    struct Case {
        int min, max, position;
        double elapsed;
        const char* title;
        const char* remaining;
    };
    for (const Case& c : {
             Case{0, 10, 5, 4.0, "50%", "4s"},  // 4 s x 5 / 5.001
             Case{1, 0, 1, 2.0, "0%", "0s"},    // the maximum raised to the minimum
             Case{0, 1, 0, 0.25, "0%", "250s"},
             Case{0, 1, 0, 0.499, "0%", "499s"},
             Case{0, 1, 0, 0.5, "0%", "?"},  // exactly 500 s
             Case{0, 1, 0, 0.75, "0%", "?"},
         }) {
        const std::string context = std::to_string(c.min) + ".." + std::to_string(c.max) + " at " +
                                    std::to_string(c.position) + " after " +
                                    std::to_string(c.elapsed);
        now_ = 2000;
        progress_.LastRefresh = 0;
        progress_.Start("Updating...", c.min, c.max, false, true);
        EXPECT_EQ(bar_.maximum(), std::max(c.min, c.max)) << context;
        bar_.setValue(c.position);
        StepAt(2000 + c.elapsed);
        EXPECT_EQ(Title(), c.title) << context;
        EXPECT_EQ(Text(window_.LRemaining), std::string("Estimated remaining time: ") + c.remaining)
            << context;
    }
}

TEST_F(ProgressTracker, WithoutTheBarARefreshShowsOnlyTheElapsedTime) {
    progress_.Start("Applying....", 0, 10, false, false);
    StepAt(1002);
    EXPECT_EQ(Text(window_.LElapsed), "Elapsed time: 2s");
    EXPECT_TRUE(window_.LElapsed->isVisible());
    EXPECT_TRUE(bar_.isHidden());
    EXPECT_TRUE(window_.LRemaining->isHidden());
    EXPECT_EQ(bar_.value(), 0);
    EXPECT_EQ(Title(), "Applying....");
}

TEST_F(ProgressTracker, StepsAfterFinishChangeNothing) {
    progress_.Start("Saving...", 0, 10, false, true);
    StepAt(1001);
    progress_.Finish();
    EXPECT_TRUE(window_.isHidden());

    StepAt(1005);
    EXPECT_EQ(progress_.PendingSteps, 0);
    EXPECT_EQ(bar_.value(), 1);
    EXPECT_EQ(progress_.LastRefresh, 1001);
    EXPECT_EQ(Text(window_.LElapsed), "Elapsed time: 1s");
    EXPECT_EQ(Title(), "0%");
}

TEST_F(ProgressTracker, ClosingTheWindowOnlyHidesItAndDoesNotStop) {
    progress_.Start("Updating...", 0, 10, true, true);
    window_.setAttribute(Qt::WA_DeleteOnClose);  // whatever the close would do otherwise
    QPointer<TFWorking> alive(&window_);
    EXPECT_TRUE(window_.close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(alive.isNull());
    EXPECT_TRUE(window_.isHidden());
    EXPECT_FALSE(progress_.Stopped);

    StepAt(1003);  // the operation goes on without progress display
    EXPECT_EQ(progress_.PendingSteps, 0);

    progress_.Start("Updating...", 0, 10, true, true);
    EXPECT_TRUE(window_.isVisible());
}

// Runs a queued call on the next pass of the event loop; it never runs after
// the probe is gone.
struct QueuedCall {
    QueuedCall() {
        QTimer::singleShot(0, &context, [this] { ran = true; });
    }
    QObject context;
    bool ran = false;
};

// Tells of each event that a widget receives, before the widget handles it.
struct EventSpy : QObject {
    EventSpy(QWidget* widget, std::function<void(QEvent*)> seen) : seen_(std::move(seen)) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        seen_(event);
        return false;
    }
    std::function<void(QEvent*)> seen_;
};

// Counts the paint events of a widget.
struct PaintCounter : QObject {
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

TEST_F(ProgressTracker, StartProcessesPendingMessagesOnce) {
    QueuedCall call;
    progress_.Start("Loading...", 1, 5, false, true);
    EXPECT_TRUE(call.ran);
}

// A click that waits in the queue when a non-interactive operation starts must
// not run in the middle of it: the operation walks lists that the click could change.
TEST_F(ProgressTracker, UserInputWaitsForTheEndOfANonInteractiveOperation) {
    QPushButton button("Delete");
    button.show();
    QCoreApplication::processEvents();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] { ++clicks; });

    QueueClick(&button);
    progress_.Start("Saving...", 1, 5, false, true);
    EXPECT_EQ(clicks, 0);
    progress_.Finish();
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);

    QueueClick(&button);
    progress_.Start("Updating...", 0, 5, true, true);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ProgressTracker, ANonInteractiveRefreshPaintsTheTimesWithoutProcessingMessages) {
    progress_.Start("Saving...", 0, 10, false, true);
    StepAt(1001);  // shows the labels
    QCoreApplication::processEvents();
    PaintCounter elapsed(window_.LElapsed);
    PaintCounter remaining(window_.LRemaining);
    QueuedCall call;

    StepAt(1002);
    EXPECT_FALSE(call.ran);
    EXPECT_GE(elapsed.paints, 1);
    EXPECT_GE(remaining.paints, 1);
}

TEST_F(ProgressTracker, AnInteractiveRefreshProcessesPendingMessages) {
    progress_.Start("Updating...", 0, 10, true, true);
    StepAt(1001);
    QueuedCall call;
    StepAt(1001.25);  // no refresh due: nothing runs
    EXPECT_FALSE(call.ran);
    StepAt(1002);
    EXPECT_TRUE(call.ran);
}

// While an interactive operation waits, the window is refreshed and messages
// are processed as by a step, by the same half-second rule, but no step is
// counted; any other operation, or a hidden window, is left alone.
TEST_F(ProgressTracker, WaitingRefreshesAnInteractiveWindowWithoutCountingAStep) {
    progress_.Start("Updating...", 0, 10, true, true);
    StepAt(1001);
    Steps(2);  // within the same instant: counted, not yet on the bar
    {
        QueuedCall call;
        now_ = 1001.25;
        progress_.Waiting();  // no refresh due
        EXPECT_FALSE(call.ran);
        now_ = 1003;
        progress_.Waiting();
        EXPECT_TRUE(call.ran);
    }
    EXPECT_EQ(bar_.value(), 3);  // the three steps, and nothing for the wait
    EXPECT_EQ(progress_.PendingSteps, 0);
    EXPECT_EQ(Text(window_.LElapsed), "Elapsed time: 3s");
    EXPECT_EQ(progress_.LastRefresh, 1003);

    progress_.Finish();
    {
        QueuedCall call;
        now_ = 1010;
        progress_.Waiting();  // hidden
        EXPECT_FALSE(call.ran);
    }

    progress_.Start("Saving...", 1, 10, false, true);
    StepAt(1020);
    {
        QueuedCall call;
        now_ = 1030;
        progress_.Waiting();  // not interactive
        EXPECT_FALSE(call.ran);
    }
    EXPECT_EQ(Text(window_.LElapsed), "Elapsed time: 10s");
    EXPECT_EQ(progress_.LastRefresh, 1020);
    progress_.Finish();
}

// With its window closed by the user, an interactive operation shows no
// progress, but the application still processes its pending messages, at the
// pace of a shown window, at steps and while a download waits: the other
// windows paint and take their keys. An operation without a Stop button, or
// one that has finished, processes none.
TEST_F(ProgressTracker, AClosedWindowStillLetsAnInteractiveOperationProcessMessages) {
    progress_.Start("Updating...", 0, 10, true, true);
    StepAt(1001);
    window_.close();
    const auto ranAfter = [&](double time, bool wait) {
        QueuedCall call;
        now_ = time;
        wait ? progress_.Waiting() : progress_.Step();
        return call.ran;
    };
    EXPECT_FALSE(ranAfter(1001.25, false));  // within half a second of the last refresh
    EXPECT_TRUE(ranAfter(1002, false));
    EXPECT_FALSE(ranAfter(1002.25, true));
    EXPECT_TRUE(ranAfter(1003, true));
    EXPECT_TRUE(window_.isHidden());
    EXPECT_EQ(bar_.value(), 1);  // nothing counted since the close
    EXPECT_EQ(progress_.PendingSteps, 0);
    EXPECT_EQ(Text(window_.LElapsed), "Elapsed time: 1s");
    progress_.Finish();
    EXPECT_FALSE(ranAfter(1010, false));
    EXPECT_FALSE(ranAfter(1011, true));

    progress_.Start("Saving...", 1, 10, false, true);
    window_.close();
    EXPECT_FALSE(ranAfter(1020, false));
    progress_.Finish();
}

// An operation started from a modal window (the browser window is one) must
// still let the user stop it: a window the modal one blocks takes no clicks.
TEST_F(ProgressTracker, StopCanBePressedWhileAModalWindowIsOpen) {
    QDialog modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);
    int stops = 0;
    QObject::connect(window_.BStop, &QPushButton::clicked, [&stops] { ++stops; });

    progress_.Start("Updating...", 0, 10, true, true);
    QueueClick(window_.BStop);
    StepAt(1001);  // the refresh processes the click
    EXPECT_EQ(stops, 1);

    progress_.Finish();
}

// The module's own start-up and shut-down of the program's tracker, with the
// tracker that the tests run with set aside meanwhile.
class ProgressModule : public ::testing::Test {
protected:
    ProgressModule() : setAside_(std::exchange(Progress, nullptr)) {}
    ~ProgressModule() override { Progress = setAside_; }

private:
    MProgress* setAside_;
};

// The press is taken at once: the button greys out, painted so before the
// click returns, though the operation reads the flag only at its next check.
TEST_F(ProgressModule, StopSetsStoppedAndGreysTheButtonUntilTheNextStart) {
    UProgressStartUp();
    ASSERT_NE(Progress, nullptr);
    TFWorking& window = *Progress->Window();
    EXPECT_TRUE(window.isHidden());

    Progress->Start("Updating...", 0, 30, true, true);
    EXPECT_FALSE(Progress->Stopped);
    EXPECT_TRUE(window.BStop->isEnabled());
    bool paintedGrey = false;
    EventSpy paints(window.BStop, [&](QEvent* event) {
        if (event->type() == QEvent::Paint && !window.BStop->isEnabled()) paintedGrey = true;
    });
    QTest::mouseClick(window.BStop, Qt::LeftButton);
    EXPECT_TRUE(Progress->Stopped);
    EXPECT_FALSE(window.BStop->isEnabled());
    EXPECT_TRUE(paintedGrey);
    QTest::mouseClick(window.BStop, Qt::LeftButton);
    EXPECT_TRUE(Progress->Stopped);
    Progress->Step();
    EXPECT_TRUE(Progress->Stopped);
    EXPECT_FALSE(window.BStop->isEnabled());

    Progress->Start("Updating...", 0, 30, true, true);
    EXPECT_FALSE(Progress->Stopped);
    EXPECT_TRUE(window.BStop->isEnabled());
    Progress->Finish();

    UProgressShutDown();
    EXPECT_EQ(Progress, nullptr);
}

TEST_F(ProgressModule, StopWithoutTheProgramsTrackerDoesNothing) {
    ASSERT_EQ(Progress, nullptr);
    MProgress progress;
    progress.Start("Updating...", 0, 30, true, true);
    QTest::mouseClick(progress.Window()->BStop, Qt::LeftButton);
    EXPECT_FALSE(progress.Stopped);
    EXPECT_TRUE(progress.Window()->BStop->isEnabled());  // nothing was taken
}

}  // namespace
