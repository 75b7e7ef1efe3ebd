#include "UIniSection.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/AsciiCase.h"
#include "platform/Errors.h"
#include "platform/FoldedIndex.h"

namespace {

// Below this many keys a scan is as quick as an index, and far smaller.
constexpr std::uint32_t kIndexFrom = 16;
// A section builds its name index only once scans have looked at this many
// times its keys: most sections are only written whole, or read through once.
constexpr std::uint64_t kScansBeforeIndex = 4;
constexpr std::uint32_t kMostKeys = std::numeric_limits<int>::max();

// The number that Digits stands for, when a look-up of an item number from 1
// to AtMost could have written them: decimal, no sign, no leading zero.
std::optional<int> ItemNumber(std::string_view digits, int atMost) {
    if (digits.empty() || digits.front() == '0') return std::nullopt;
    std::int64_t number = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9') return std::nullopt;
        number = number * 10 + (digit - '0');
        if (number > atMost) return std::nullopt;
    }
    return static_cast<int>(number);
}

// The name index of a section with many keys.
struct NameIndex {
    FoldedIndex names;
    // IniRenameCount() when it was last complete
    std::uint64_t builtAt = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t scanned = 0;  // keys looked at by scans while there was no index
};

}  // namespace

// The keys of a section, in one heap block right behind this header. A block
// with room for kIndexFrom keys or more ends with the address of the name
// index (none until it is built); a small one has no room for it, which keeps
// a one-key section's block at 24 bytes.
struct MIniSection::KeyBlock {
    std::uint32_t count = 0;
    std::uint32_t capacity = 0;

    static KeyBlock* Create(std::uint32_t capacity) {
        static_assert(sizeof(KeyBlock) % alignof(MINiKey) == 0, "keys right behind the header");
        const bool indexed = capacity >= kIndexFrom;
        void* memory = ::operator new(sizeof(KeyBlock) + capacity * sizeof(MINiKey) +
                                      (indexed ? sizeof(NameIndex*) : 0));
        KeyBlock* block = ::new (memory) KeyBlock();
        block->capacity = capacity;
        if (indexed) block->SetIndex(nullptr);
        return block;
    }
    // Frees the block with its index; its keys must have gone already.
    static void Free(KeyBlock* block) {
        delete block->Index();
        block->~KeyBlock();
        ::operator delete(block);
    }

    void* Slot(std::uint32_t position) {
        return reinterpret_cast<std::byte*>(this + 1) + position * sizeof(MINiKey);
    }
    MINiKey& Key(std::uint32_t position) {
        return *std::launder(reinterpret_cast<MINiKey*>(Slot(position)));
    }
    auto NameAt() {
        return [this](int position) { return Key(static_cast<std::uint32_t>(position)).Name(); };
    }

    NameIndex* Index() {
        if (capacity < kIndexFrom) return nullptr;
        NameIndex* index = nullptr;
        std::memcpy(&index, Slot(capacity), sizeof index);
        return index;
    }
    // Only a block with room for kIndexFrom keys takes one; it then owns it.
    void SetIndex(NameIndex* index) { std::memcpy(Slot(capacity), &index, sizeof index); }
    // Indexes every key afresh.
    void Rebuild() {
        NameIndex& index = *Index();
        index.names.Rebuild(static_cast<int>(count), NameAt());
        index.builtAt = IniRenameCount();
    }
};

MIniSection::MIniSection(std::string_view name) : name_(LowerCase(name), {}) {}

MIniSection::~MIniSection() {
    FreeKeys();
}

int MIniSection::KeyCount() const {
    return block_ ? static_cast<int>(block_->count) : 0;
}

void MIniSection::FreeKeys() {
    if (!block_) return;
    for (std::uint32_t i = 0; i < block_->count; ++i) block_->Key(i).~MINiKey();
    KeyBlock::Free(std::exchange(block_, nullptr));
}

void MIniSection::Clear() {
    name_.Assign({}, {});
    FreeKeys();
    CountIniRename();
}

const MINiKey* MIniSection::FindKey(std::string_view name) const {
    if (!block_) return nullptr;
    KeyBlock& block = *block_;
    if (block.count >= kIndexFrom) {
        NameIndex* index = block.Index();
        if (!index) {
            index = new NameIndex();
            block.SetIndex(index);
        }
        if (index->builtAt != IniRenameCount()) {
            index->scanned += block.count;
            if (index->scanned > kScansBeforeIndex * block.count) block.Rebuild();
        }
        if (index->builtAt == IniRenameCount()) {
            const int position = index->names.Find(name, block.NameAt());
            return position < 0 ? nullptr : &block.Key(static_cast<std::uint32_t>(position));
        }
    }
    for (std::uint32_t i = 0; i < block.count; ++i)
        if (SameTextFolded(block.Key(i).Name(), name)) return &block.Key(i);
    return nullptr;
}

MINiKey* MIniSection::FindKey(std::string_view name) {
    return const_cast<MINiKey*>(std::as_const(*this).FindKey(name));
}

void MIniSection::Grow() {
    const std::uint32_t count = KeyCount();
    if (count == kMostKeys) throw std::length_error("too many keys in one section");
    MoveKeysTo(count == 0 ? 1 : std::min(count * 2, kMostKeys));
}

void MIniSection::Reserve(int count) {
    if (count > 0 && static_cast<std::uint32_t>(count) > (block_ ? block_->capacity : 0))
        MoveKeysTo(static_cast<std::uint32_t>(count));
}

void MIniSection::MoveKeysTo(std::uint32_t capacity) {
    const std::uint32_t count = KeyCount();
    KeyBlock* grown = KeyBlock::Create(capacity);
    if (block_) {
        for (std::uint32_t i = 0; i < count; ++i) {
            ::new (grown->Slot(i)) MINiKey(std::move(block_->Key(i)));
            block_->Key(i).~MINiKey();
        }
        grown->count = count;
        if (NameIndex* index = block_->Index()) {
            grown->SetIndex(index);  // a block with room for an index grows into another
            block_->SetIndex(nullptr);
        }
        KeyBlock::Free(block_);
    }
    block_ = grown;
}

MINiKey* MIniSection::AddKey(std::string_view name, std::string_view value) {
    // Copied before the keys may move: either text may be a view of one of them.
    TextPair text(LowerCase(name), value);
    if (!block_ || block_->count == block_->capacity) Grow();
    KeyBlock& block = *block_;
    MINiKey* key = ::new (block.Slot(block.count)) MINiKey();
    key->text_ = std::move(text);
    ++block.count;
    // An index not built, or stale, takes the new key in when it is built.
    NameIndex* index = block.Index();
    if (index && index->builtAt == IniRenameCount())
        index->names.Append(static_cast<int>(block.count - 1), block.NameAt());
    return key;
}

MINiKey& MIniSection::GetKey(int index) {
    return const_cast<MINiKey&>(std::as_const(*this).GetKey(index));
}

const MINiKey& MIniSection::GetKey(int index) const {
    if (index < 0 || index >= KeyCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return block_->Key(static_cast<std::uint32_t>(index));
}

std::string MIniSection::ReadValue(std::string_view name, std::string_view defaultValue) const {
    const MINiKey* key = FindKey(name);
    if (key && !key->Value().empty()) return std::string(key->Value());
    return std::string(defaultValue);
}

void MIniSection::WriteValue(std::string_view name, std::string_view value) {
    if (MINiKey* key = FindKey(name))
        key->SetValue(value);
    else
        AddKey(name, value);
}

void MIniSection::WriteTo(std::string& out) const {
    out += '[';
    out += Name();
    out += "]\r\n";
    for (int i = 0; i < KeyCount(); ++i) {
        const MINiKey& key = block_->Key(static_cast<std::uint32_t>(i));
        out += key.Name();
        out += '=';
        out += key.Value();
        out += "\r\n";
    }
    out += "\r\n";
}

std::vector<MIniSection::NumberedKey> MIniSection::NumberedKeys(std::string_view prefix,
                                                                int atMost) const {
    // Stored names are lower case, so a look-up's folded match is an exact one here.
    const std::string lowered = LowerCase(prefix);
    std::vector<NumberedKey> found;
    for (int i = 0; i < KeyCount(); ++i) {
        const std::string_view name = block_->Key(static_cast<std::uint32_t>(i)).Name();
        if (!name.starts_with(lowered)) continue;
        if (const std::optional<int> number = ItemNumber(name.substr(lowered.size()), atMost))
            found.push_back({*number, i});
    }
    // A file the program wrote lists its items in order; only a hand-edited one
    // needs sorting. Of several keys of one name a look-up finds the first.
    const auto byNumber = [](NumberedKey a, NumberedKey b) { return a.number < b.number; };
    if (!std::is_sorted(found.begin(), found.end(), byNumber))
        std::stable_sort(found.begin(), found.end(), byNumber);
    const auto sameNumber = [](NumberedKey a, NumberedKey b) { return a.number == b.number; };
    found.erase(std::unique(found.begin(), found.end(), sameNumber), found.end());
    return found;
}
