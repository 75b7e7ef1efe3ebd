// The signals that ask the program to end, raised in the test's own process.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <csignal>

#include "platform/QuitSignals.h"

namespace {

void (*Action(int signal))(int) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

// Read by the event loop: Received once, with the first signal, and from then
// on each of the three has its default action, so a second one ends the
// program at once.
TEST(QuitSignals, TheFirstSignalIsReceivedOnceAndTheNextOneEndsTheProgram) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        QuitSignals quit;
        for (int other : {SIGTERM, SIGINT, SIGHUP}) EXPECT_NE(Action(other), SIG_DFL);
        QSignalSpy received(&quit, &QuitSignals::Received);
        ASSERT_EQ(std::raise(signal), 0);  // the process goes on
        ASSERT_TRUE(received.wait(10000));
        ASSERT_EQ(received.count(), 1);
        EXPECT_EQ(received.at(0).at(0).toInt(), signal);
        EXPECT_TRUE(quit.Pending());
        for (int other : {SIGTERM, SIGINT, SIGHUP}) EXPECT_EQ(Action(other), SIG_DFL);
    }
}

// Before any event loop runs, as while the program loads: Pending reads it.
TEST(QuitSignals, ASignalNoLoopHasReadIsPending) {
    QuitSignals quit;
    EXPECT_FALSE(quit.Pending());
    QSignalSpy received(&quit, &QuitSignals::Received);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_TRUE(quit.Pending());
    EXPECT_EQ(received.count(), 1);
    EXPECT_EQ(Action(SIGTERM), SIG_DFL);
}

}  // namespace
