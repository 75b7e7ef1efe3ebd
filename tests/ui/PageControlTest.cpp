// The page control tells the user's tab switches from those made in code.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <string>
#include <vector>

#include "testkit/PendingInput.h"
#include "ui/PageControl.h"

namespace {

// Builds a control with four tabs and records each Changing and Change signal together with
// ActivePageIndex as read inside the handler, so each entry shows whether the signal came before
// or after the page switched.
class PageControl : public ::testing::Test {
protected:
    PageControl() {
        for (const char* name : {"one", "two", "three", "four"})
            control_.addTab(new QLabel(name), name);
        QObject::connect(&control_, &TPageControl::Changing, [this] {
            events_.push_back("changing on " + std::to_string(control_.ActivePageIndex()));
        });
        QObject::connect(&control_, &TPageControl::Change, [this] {
            events_.push_back("change to " + std::to_string(control_.ActivePageIndex()));
        });
        control_.resize(400, 300);
        control_.show();
        // The control is shown and pending events are handled so that tabRect in ClickTab has real
        // tab geometry to aim at.
        QApplication::processEvents();
    }

    void ClickTab(int index) {
        QueueClickAt(control_.tabBar(), control_.tabBar()->tabRect(index).center());
        // Handles the pending input so that its signals are already in events_ when the test
        // checks them.
        QApplication::processEvents();
    }

    TPageControl control_;
    std::vector<std::string> events_;
};

TEST_F(PageControl, AUserSwitchRaisesChangingOnThePageLeftThenChange) {
    ClickTab(2);
    EXPECT_EQ(control_.ActivePageIndex(), 2);
    ASSERT_EQ(events_, (std::vector<std::string>{"changing on 0", "change to 2"}));

    events_.clear();
    QTest::keyClick(&control_, Qt::Key_Tab, Qt::ControlModifier);  // the keyboard's next page
    EXPECT_EQ(control_.ActivePageIndex(), 3);
    // The Left key is sent to the tab bar itself, so it must hold focus for the key to move the
    // page.
    control_.tabBar()->setFocus();
    QTest::keyClick(control_.tabBar(), Qt::Key_Left);
    EXPECT_EQ(control_.ActivePageIndex(), 2);
    EXPECT_EQ(events_, (std::vector<std::string>{"changing on 2", "change to 3", "changing on 3",
                                                 "change to 2"}));

    events_.clear();
    ClickTab(2);  // the active tab: no switch
    EXPECT_TRUE(events_.empty());
}

TEST_F(PageControl, ASwitchFromCodeRaisesNothing) {
    control_.SetActivePageIndex(3);
    control_.setCurrentIndex(1);
    control_.addTab(new QLabel("five"), "five");
    // The expected events below show that page 1 is active after this removal.
    control_.removeTab(1);  // the active page goes: another becomes active
    EXPECT_TRUE(events_.empty());

    // Nor does a switch from code made while the user's input is handled.
    QObject::connect(&control_, &TPageControl::Change, [this] { control_.SetActivePageIndex(0); });
    // Trace: the click gives "changing on 1" and "change to 2"; the Change handler then sets page
    // 0 from code, which adds no entry.
    ClickTab(2);
    EXPECT_EQ(control_.ActivePageIndex(), 0);
    EXPECT_EQ(events_, (std::vector<std::string>{"changing on 1", "change to 2"}));
}

}  // namespace
