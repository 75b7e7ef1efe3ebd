/*
 * Tests ModuleChain: modules start in list order when the chain is built, and stop in reverse
 * order at ShutDown or destruction. A Journal logs each step so the exact order can be compared.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ModuleChain.h"

namespace {

struct Journal {
    std::vector<std::string> lines;
    ModuleSteps Module(const std::string& name, bool failStart = false, bool failStop = false) {
        // Each step logs first and then may throw, so a failing step still appears in the journal.
        return {name,
                [=, this] {
                    lines.push_back("start " + name);
                    if (failStart) throw std::runtime_error(name + " failed");
                },
                [=, this] {
                    lines.push_back("stop " + name);
                    if (failStop) throw std::runtime_error(name + " stop failed");
                }};
    }
};

TEST(ModuleChain, StartsInOrderAndShutsDownInReverseOnce) {
    Journal journal;
    {
        // Module "c" has null steps and leaves no journal line; the destructor after ShutDown adds
        // no second stop.
        ModuleChain chain({journal.Module("a"), journal.Module("b"), {"c", nullptr, nullptr}});
        chain.ShutDown();
    }
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"start a", "start b", "stop b", "stop a"}));
}

TEST(ModuleChain, FailedStartShutsDownOnlyTheModulesAlreadyStarted) {
    Journal journal;
    try {
        // The failing "c" gets no stop and "d" never starts; the exception leaves the constructor.
        ModuleChain chain({journal.Module("a"), journal.Module("b"), journal.Module("c", true),
                           journal.Module("d")});
        FAIL() << "the failure did not reach the caller";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "c failed");
    }
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"start a", "start b", "start c", "stop b", "stop a"}));
}

TEST(ModuleChain, AFailingShutDownDoesNotSkipTheEarlierModules) {
    Journal journal;
    ModuleChain chain({journal.Module("a"), journal.Module("b", false, true)});
    // Stopping "b" throws, yet "a" still stops before the error reaches the caller.
    EXPECT_THROW(chain.ShutDown(), std::runtime_error);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"start a", "start b", "stop b", "stop a"}));
}

}  // namespace
