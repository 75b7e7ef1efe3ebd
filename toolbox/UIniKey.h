#pragma once

#include <cstdint>
#include <string_view>

#include "platform/TextPair.h"

// One name=value entry of a settings-store section. The name is lower case;
// it is given when the section creates the key and changes only by Clear.
// Name and value share one small block: a file may hold millions of keys.
class MINiKey {
public:
    MINiKey() = default;

    std::string_view Name() const { return text_.First(); }
    std::string_view Value() const { return text_.Second(); }
    void SetValue(std::string_view value) { text_.Assign(text_.First(), value); }

    // Empties the name and the value.
    void Clear();

private:
    friend class MIniSection;

    TextPair text_;
};

// The number of renames so far: a key or a section changes its name only by
// Clear, which counts here. A name index remembers the count it was built at,
// and is built again when the count has moved on; keys and sections thus need
// no pointer back to their owner's index.
std::uint64_t IniRenameCount();
void CountIniRename();
