#pragma once

#include <functional>
#include <string>
#include <vector>

// One module's start-up and shut-down steps. Either may be empty.
struct ModuleSteps {
    std::string name;
    std::function<void()> startUp;
    std::function<void()> shutDown;
};

// Starts modules in their fixed order and shuts down, in reverse order, those
// whose start-up has completed: when the chain is destroyed, and at once when a
// later start-up step throws (the error then goes on to the caller).
class ModuleChain {
public:
    explicit ModuleChain(std::vector<ModuleSteps> modules);
    ~ModuleChain();
    ModuleChain(const ModuleChain&) = delete;
    ModuleChain& operator=(const ModuleChain&) = delete;

    // Shuts down every started module now. A shut-down step that throws does not
    // keep the earlier modules from shutting down; the first error is raised
    // once all have run.
    void ShutDown();

private:
    std::vector<ModuleSteps> modules_;
    std::size_t started_ = 0;
};
