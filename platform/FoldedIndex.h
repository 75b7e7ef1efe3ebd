#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "AsciiCase.h"

// A hash index over a sequence of texts kept elsewhere, matching ignoring the
// case of A to Z. Each folded text is held once, with the position of its first
// occurrence, so a look-up answers what a scan from the front would.
//
// The index holds positions only; TextAt(position) gives the text stored there.
// Positions must be appended in increasing order; any other change to the
// sequence calls for Rebuild.
class FoldedIndex {
public:
    template <class TextAt>
    int Find(std::string_view text, TextAt textAt) const {
        if (slots_.empty()) return -1;
        const std::uint32_t hash = Hash(text);
        for (std::size_t i = hash & Mask();; i = (i + 1) & Mask()) {
            const Slot& slot = slots_[i];
            if (slot.position < 0) return -1;
            if (slot.hash == hash && SameTextFolded(textAt(slot.position), text))
                return slot.position;
        }
    }

    // Takes in the text at Position, which lies behind every position held.
    template <class TextAt>
    void Append(int position, TextAt textAt) {
        if ((used_ + 1) * 2 > slots_.size()) Grow();
        const std::string_view text = textAt(position);
        const std::uint32_t hash = Hash(text);
        for (std::size_t i = hash & Mask();; i = (i + 1) & Mask()) {
            Slot& slot = slots_[i];
            if (slot.position < 0) {
                slot = {position, hash};
                ++used_;
                return;
            }
            if (slot.hash == hash && SameTextFolded(textAt(slot.position), text))
                return;  // an earlier position already answers for this text
        }
    }

    // Indexes positions 0 to Count - 1 afresh.
    template <class TextAt>
    void Rebuild(int count, TextAt textAt) {
        slots_.assign(CapacityFor(static_cast<std::size_t>(count)), Slot{-1, 0});
        used_ = 0;
        for (int position = 0; position < count; ++position) Append(position, textAt);
    }

    void Clear();

private:
    struct Slot {
        std::int32_t position;  // -1: empty
        std::uint32_t hash;     // kept so that growing never looks at the texts again
    };

    static std::uint32_t Hash(std::string_view text) {
        const std::size_t hash = HashFolded(text);
        return static_cast<std::uint32_t>(hash ^ (hash >> 32));
    }
    static std::size_t CapacityFor(std::size_t count);
    std::size_t Mask() const { return slots_.size() - 1; }
    void Grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};
