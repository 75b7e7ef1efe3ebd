#include "UProgress.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "UWorking.h"
#include "Utools.h"

MProgress* Progress = nullptr;

namespace {

// The window is refreshed only when more than this has passed since the last refresh.
constexpr double kRefreshSeconds = 0.5;
// An estimate this long or longer is shown as "?".
constexpr double kLongestEstimateSeconds = 500;

QString Text(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// The program's window that the progress window belongs to while it shows:
// its modal window, or else its active one. On an X display Qt's own record of
// the modal window comes back empty while the browser window shows its web
// pages, and without a window manager no window is active: the modal window
// is then found by its widget, which keeps its modality.
const QWidget* OwnerWindow(const QWidget* progress) {
    for (const QWidget* window : {QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (window && window != progress) return window;
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window != progress && window->isVisible() && window->isModal()) return window;
    return nullptr;
}

int FloorHalf(int value) {
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

}  // namespace

double MonotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

MProgress::MProgress(ProgressClock clock)
    : window_(std::make_unique<TFWorking>()), clock_(std::move(clock)) {}

MProgress::~MProgress() = default;

void MProgress::Start(const std::string& Caption, int Min, int Max, bool Interactive,
                      bool ShowBar) {
    TFWorking& window = *window_;
    this->ShowBar = ShowBar;
    PendingSteps = 0;
    StartTime = clock_();

    window.LElapsed->setText(Text("Elapsed time: " + SecondsText(0)));
    window.LRemaining->setText("Estimated remaining time: Unknown");
    window.LElapsed->hide();
    window.LRemaining->hide();

    // With the size of the previous operation: the height is set only further down.
    CentreOnScreen();

    window.LCaption->setText(Text(Caption));
    window.setWindowTitle(Text(Caption));

    QProgressBar& bar = *window.Progressbar1;
    bar.setMinimum(Min);
    bar.hide();
    bar.setMaximum(std::max(Max, Min));
    bar.setValue(Min);

    // A modal window that is open (the browser window, a dialog) blocks input
    // to every window that it does not own, the Stop button's included. The
    // progress window belongs to it while it shows, as a transient window:
    // not blocked, and kept above it by the window manager.
    window.winId();  // the native window, made now if it is not yet
    const QWidget* owner = OwnerWindow(&window);
    window.windowHandle()->setTransientParent(owner ? owner->windowHandle() : nullptr);
    window.show();
    StartTime = clock_();

    this->Interactive = Interactive;
    // Interactive, the Stop button shows with a margin below it as wide as the
    // one above the caption; otherwise the window ends just above the button.
    const QRect stop = window.BStop->geometry();
    window.resize(window.width(),
                  Interactive ? stop.top() + stop.height() + window.LCaption->y() : stop.top());

    Stopped = false;
    window.BStop->setEnabled(true);  // greyed out by the last press of Stop
    underway_ = true;

    // Lets the window paint. Before a non-interactive operation the user's
    // clicks and keys wait until it has ended: the operation walks lists that a
    // click could otherwise change under it.
    QCoreApplication::processEvents(Interactive ? QEventLoop::AllEvents
                                                : QEventLoop::ExcludeUserInputEvents);
}

void MProgress::CentreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    window_->move(area.x() + FloorHalf(area.width() - window_->width()),
                  area.y() + FloorHalf(area.height() - window_->height()));
}

void MProgress::Step() {
    if (!window_->isVisible()) return AnswerWhenDue();
    ++PendingSteps;
    RefreshWhenDue();
}

void MProgress::Waiting() {
    if (!Interactive) return;
    if (window_->isVisible())
        RefreshWhenDue();
    else
        AnswerWhenDue();
}

void MProgress::RefreshWhenDue() {
    const double now = clock_();
    if (now - LastRefresh > kRefreshSeconds) Refresh(now);
}

// The user has closed the window of an interactive operation that goes on: no
// progress is shown, but without the messages processed the other windows
// would neither paint nor take a key until the operation ends, and a program
// that looks hung for minutes invites a kill, which loses what it gathered.
void MProgress::AnswerWhenDue() {
    if (!Interactive || !underway_) return;
    const double now = clock_();
    if (now - LastRefresh <= kRefreshSeconds) return;
    LastRefresh = now;
    QCoreApplication::processEvents();
}

void MProgress::Refresh(double now) {
    TFWorking& window = *window_;
    QProgressBar& bar = *window.Progressbar1;
    LastRefresh = now;

    // The position before this refresh adds the pending steps. The 0.001 keeps
    // both denominators above zero, for an empty range and at the minimum.
    const double minimum = bar.minimum();
    const double maximum = bar.maximum();
    const double position = bar.value();
    const double done = (position - minimum) / (maximum - minimum + 0.001);
    const double ratio = (maximum - position) / (position - minimum + 0.001);
    const double elapsed = now - StartTime;
    const double estimate = elapsed * ratio;

    window.LElapsed->show();
    window.LElapsed->setText(Text("Elapsed time: " + SecondsText(elapsed)));

    if (ShowBar) {
        bar.show();
        window.LRemaining->show();
        // The bar holds a larger position at its maximum.
        const long long moved = static_cast<long long>(bar.value()) + PendingSteps;
        bar.setValue(static_cast<int>(std::min<long long>(moved, bar.maximum())));
        // Rounded half to even (the default rounding mode).
        window.setWindowTitle(QString::number(static_cast<long long>(std::nearbyint(done * 100))) +
                              "%");
        window.LRemaining->setText(
            Text("Estimated remaining time: " +
                 (estimate < kLongestEstimateSeconds ? SecondsText(estimate) : std::string("?"))));
    }

    // The window is not raised again: above the program's own windows it stays
    // as their transient (see Start); among the windows of other programs the
    // window manager places it, so a user who has gone to another program
    // during a long refresh is not covered by it again every half second.

    if (Interactive) {
        // Paints the windows and lets the Stop button be pressed.
        QCoreApplication::processEvents();
    } else {
        // Only the two time labels, at once; no other event runs here.
        window.LElapsed->repaint();
        window.LRemaining->repaint();
    }

    PendingSteps = 0;
}

void MProgress::Finish() {
    underway_ = false;
    window_->close();
}

void UProgressStartUp() {
    Progress = new MProgress();
}

void UProgressShutDown() {
    delete Progress;
    Progress = nullptr;
}
