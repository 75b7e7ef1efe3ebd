/*
 * Clearing a key bumps a process-wide rename count, so every name index built before it goes
 * stale.
 */
#include "UIniKey.h"

#include <atomic>

namespace {
std::atomic<std::uint64_t> renames{0};
}

void MINiKey::Clear() {
    text_.Assign({}, {});
    CountIniRename();
}

std::uint64_t IniRenameCount() {
    return renames.load(std::memory_order_relaxed);
}

void CountIniRename() {
    renames.fetch_add(1, std::memory_order_relaxed);
}
