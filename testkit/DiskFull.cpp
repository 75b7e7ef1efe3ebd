/*
 * Lowers this process's soft file-size limit while the object lives, ignoring SIGXFSZ so writes
 * fail; the destructor restores both.
 */
#include "DiskFull.h"

#include <csignal>

DiskFull::DiskFull(rlim_t bytes) {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

DiskFull::~DiskFull() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
}
