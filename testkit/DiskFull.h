#pragma once

#include <sys/resource.h>

// Makes every write that would grow a file past Bytes fail, as on a full disk,
// for as long as it lives. Works for root too, unlike taking away permissions.
class DiskFull {
public:
    explicit DiskFull(rlim_t bytes);
    ~DiskFull();

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};
