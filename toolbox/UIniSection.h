#pragma once

#include <string>
#include <string_view>

#include "UIniKey.h"
#include "platform/FoldedIndex.h"
#include "platform/StableVector.h"

class Mini;

// One named section of a settings store, owning its keys in creation order.
// Several keys may share a name; every look-up finds the first of them. A name
// index keeps look-ups in large sections from scanning them.
class MIniSection {
public:
    explicit MIniSection(std::string_view name = {});
    MIniSection(const MIniSection&) = delete;
    MIniSection& operator=(const MIniSection&) = delete;

    const std::string& Name() const { return name_; }
    int KeyCount() const { return static_cast<int>(keys_.size()); }

    // Empties the name and frees every key.
    void Clear();

    // The first key whose name equals Name ignoring case; nullptr when none.
    MINiKey* FindKey(std::string_view name);
    const MINiKey* FindKey(std::string_view name) const;
    // Appends a key named Name in lower case, with an empty value.
    MINiKey* AddKey(std::string_view name = {});
    // Index from 0; must lie below KeyCount().
    MINiKey& GetKey(int index);
    const MINiKey& GetKey(int index) const;

    // The key's value, or Default when the key is missing or its value empty.
    std::string ReadValue(std::string_view name, std::string_view defaultValue) const;
    // Sets the first key of that name, appending one when there is none.
    void WriteValue(std::string_view name, std::string value);

    // Appends the section's lines, each ending with CR LF, to Out.
    void WriteTo(std::string& out) const;

    // The highest N from 1 to AtMost for which the section holds a key that a
    // look-up of Prefix + N (N in decimal) finds; 0 when there is none.
    int HighestNumberedKey(std::string_view prefix, int atMost) const;

private:
    friend class MINiKey;
    friend class Mini;

    void KeyRenamed() { indexStale_ = true; }
    auto NameAt() const {
        return [this](int position) -> std::string_view {
            return keys_[static_cast<std::size_t>(position)].name_;
        };
    }

    std::string name_;
    StableVector<MINiKey> keys_;
    Mini* owner_ = nullptr;  // the store whose name index lists this section
    mutable FoldedIndex index_;
    mutable bool indexStale_ = false;
};
