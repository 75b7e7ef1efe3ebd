#include "FoldedIndex.h"

std::size_t FoldedIndex::CapacityFor(std::size_t count) {
    std::size_t capacity = 16;
    while (capacity < count * 2 + 2) capacity *= 2;
    return capacity;
}

void FoldedIndex::Clear() {
    slots_.clear();
    slots_.shrink_to_fit();
    used_ = 0;
}

void FoldedIndex::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(CapacityFor(used_ + 1), Slot{-1, 0});
    // Every folded text is held once, so the slots move over without comparing texts.
    for (const Slot& slot : old) {
        if (slot.position < 0) continue;
        std::size_t i = slot.hash & Mask();
        while (slots_[i].position >= 0) i = (i + 1) & Mask();
        slots_[i] = slot;
    }
}
