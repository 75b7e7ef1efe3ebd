#include "PageControl.h"

#include <QEvent>
#include <QTabBar>
#include <QWheelEvent>

namespace {

// Input through which a user switches tabs: clicks and keys.
bool IsUserInput(const QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        default:
            return false;
    }
}

// Restores a flag however the block it guards ends.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~FlagGuard() { flag_ = before_; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
    bool before_;
};

}  // namespace

// The tabs, whose clicks and keys are the user's.
class TPageControl::TabBar : public QTabBar {
public:
    explicit TabBar(TPageControl& control) : QTabBar(&control), control_(control) {}

protected:
    // Qt's tabs switch on a wheel turn. The pages lie right under the tabs, so
    // a turn over them is mostly a reader's scroll that went astray, and
    // leaving a page counts its link as read: the wheel switches nothing.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }

    // Only the user's input concerns the control: other events come also
    // while the control is being destroyed.
    bool event(QEvent* event) override {
        if (!IsUserInput(event)) return QTabBar::event(event);
        return control_.AsUserInput(event, [&] { return QTabBar::event(event); });
    }

private:
    TPageControl& control_;
};

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {
    setTabBar(new TabBar(*this));
    connect(this, &QTabWidget::currentChanged, this, &TPageControl::CurrentChanged);
}

template <typename Deliver>
bool TPageControl::AsUserInput(QEvent* event, Deliver deliver) {
    if (!IsUserInput(event)) return deliver();
    ++userInput_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{userInput_};
    return deliver();
}

// The keyboard's page switches (Ctrl+Tab, Ctrl+PageDown) come to the control itself.
bool TPageControl::event(QEvent* event) {
    return AsUserInput(event, [&] { return QTabWidget::event(event); });
}

void TPageControl::SetActivePageIndex(int index) {
    FlagGuard guard(fromCode_);
    setCurrentIndex(index);
}

// A switch is the user's when it comes while the tabs or the control handle
// the user's input, and not from the code that runs for Changing or Change.
// Qt tells of a switch only once it has happened: for the user's, the page
// being left is made active again while Changing runs, then the switch is made
// once more; nothing is painted in between.
void TPageControl::CurrentChanged(int index) {
    const int left = shown_;
    shown_ = index;
    if (fromCode_ || userInput_ == 0 || left < 0 || left == index || index < 0) return;
    FlagGuard guard(fromCode_);
    setCurrentIndex(left);
    emit Changing();
    setCurrentIndex(index);
    emit Change();
}
