#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "UIniKey.h"
#include "platform/TextPair.h"

// One named section of a settings store, owning its keys in creation order.
// Several keys may share a name; every look-up finds the first of them. A
// section keeps its keys in one block, and only a section with many keys that
// is searched again and again builds a name index: a file of millions of small
// sections must not cost a hundred times its size, nor a section that is only
// written whole or read through once the hashing of every name.
class MIniSection {
public:
    explicit MIniSection(std::string_view name = {});
    ~MIniSection();
    MIniSection(const MIniSection&) = delete;
    MIniSection& operator=(const MIniSection&) = delete;

    std::string_view Name() const { return name_.First(); }
    int KeyCount() const;

    // Empties the name and frees every key.
    void Clear();

    // The first key whose name equals Name ignoring case; nullptr when none.
    MINiKey* FindKey(std::string_view name);
    const MINiKey* FindKey(std::string_view name) const;
    // Appends a key named Name in lower case, with an empty value. The keys
    // of a section may move when one is added: a key's address holds until then.
    MINiKey* AddKey(std::string_view name = {}) { return AddKey(name, {}); }
    // The same with Value as the key's value.
    MINiKey* AddKey(std::string_view name, std::string_view value);
    // Makes room for Count keys, so that adding up to that many moves none.
    void Reserve(int count);
    // Index from 0; must lie below KeyCount().
    MINiKey& GetKey(int index);
    const MINiKey& GetKey(int index) const;

    // The key's value, or Default when the key is missing or its value empty.
    std::string ReadValue(std::string_view name, std::string_view defaultValue) const;
    // Sets the first key of that name, appending one when there is none.
    void WriteValue(std::string_view name, std::string_view value);

    // Appends the section's lines, each ending with CR LF, to Out.
    void WriteTo(std::string& out) const;

    // A key that a look-up of a numbered name finds: its number and its position.
    struct NumberedKey {
        int number;
        int position;
    };
    // For each N from 1 to AtMost for which a look-up of Prefix + N (N in
    // decimal) finds a key, that key: in ascending order of N, found in one pass
    // over the keys instead of one look-up per number.
    std::vector<NumberedKey> NumberedKeys(std::string_view prefix, int atMost) const;

private:
    struct KeyBlock;

    void Grow();
    void MoveKeysTo(std::uint32_t capacity);
    void FreeKeys();

    TextPair name_;              // the name; the pair's second text stays empty
    KeyBlock* block_ = nullptr;  // the keys, and their name index once there are many
};
