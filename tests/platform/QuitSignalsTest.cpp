// The signals that ask the program to end, raised in the test's own process.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <csignal>

#include "platform/QuitSignals.h"

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void (*Action(int signal))(int) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

// As for a program started from the desktop or a terminal, whatever started
// the test.
void DefaultActions() {
    for (int signal : kSignals) std::signal(signal, SIG_DFL);
}

// Read by the event loop: Received once, with the first signal, and from then
// on each of the three has its default action, so a second one ends the
// program at once.
TEST(QuitSignals, TheFirstSignalIsReceivedOnceAndTheNextOneEndsTheProgram) {
    DefaultActions();
    for (int signal : kSignals) {
        SCOPED_TRACE(signal);
        QuitSignals quit;
        for (int other : kSignals) EXPECT_NE(Action(other), SIG_DFL);
        QSignalSpy received(&quit, &QuitSignals::Received);
        ASSERT_EQ(std::raise(signal), 0);  // the process goes on
        ASSERT_TRUE(received.wait(10000));
        ASSERT_EQ(received.count(), 1);
        EXPECT_EQ(received.at(0).at(0).toInt(), signal);
        EXPECT_TRUE(quit.Pending());
        for (int other : kSignals) EXPECT_EQ(Action(other), SIG_DFL);
    }
}

// Before any event loop runs, as while the program loads: Pending reads it.
TEST(QuitSignals, ASignalNoLoopHasReadIsPending) {
    DefaultActions();
    QuitSignals quit;
    EXPECT_FALSE(quit.Pending());
    QSignalSpy received(&quit, &QuitSignals::Received);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_TRUE(quit.Pending());
    EXPECT_EQ(received.count(), 1);
    EXPECT_EQ(Action(SIGTERM), SIG_DFL);
}

// Started under nohup: a hangup stays ignored, and the others are caught.
TEST(QuitSignals, ASignalIgnoredWhenTheProgramStartsStaysIgnored) {
    DefaultActions();
    std::signal(SIGHUP, SIG_IGN);
    {
        QuitSignals quit;
        EXPECT_EQ(Action(SIGHUP), SIG_IGN);
        EXPECT_NE(Action(SIGTERM), SIG_DFL);
        QSignalSpy received(&quit, &QuitSignals::Received);
        ASSERT_EQ(std::raise(SIGHUP), 0);
        EXPECT_FALSE(quit.Pending());
        EXPECT_EQ(received.count(), 0);
    }
    EXPECT_EQ(Action(SIGHUP), SIG_IGN);
    EXPECT_EQ(Action(SIGTERM), SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
}

}  // namespace
