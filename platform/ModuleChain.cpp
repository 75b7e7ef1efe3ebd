/*
 * Starts modules in order, then shuts down, in reverse, those counted by started_; a failing
 * start-up and destruction both use ShutDown.
 */
#include "ModuleChain.h"

#include <cstdio>
#include <exception>

ModuleChain::ModuleChain(std::vector<ModuleSteps> modules) : modules_(std::move(modules)) {
    try {
        for (; started_ < modules_.size(); ++started_)
            if (modules_[started_].startUp) modules_[started_].startUp();
    } catch (...) {
        // A throwing start-up leaves started_ at its index, so only the modules before it are shut
        // down before the exception is rethrown.
        try {
            ShutDown();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
        throw;
    }
}

ModuleChain::~ModuleChain() {
    try {
        ShutDown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
}

void ModuleChain::ShutDown() {
    std::exception_ptr first;
    while (started_ > 0) {
        const ModuleSteps& module = modules_[--started_];
        if (!module.shutDown) continue;
        try {
            module.shutDown();
        } catch (...) {
            // Later shut-downs still run; only the first failure is raised afterwards.
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}
