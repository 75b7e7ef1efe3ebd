#include "UIniSection.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "UIni.h"
#include "platform/AsciiCase.h"
#include "platform/Errors.h"

namespace {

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

}  // namespace

MIniSection::MIniSection(std::string_view name) : name_(LowerCase(name)) {}

void MIniSection::Clear() {
    name_.clear();
    keys_.clear();
    index_.Clear();
    indexStale_ = false;
    if (owner_) owner_->SectionRenamed();
}

const MINiKey* MIniSection::FindKey(std::string_view name) const {
    if (indexStale_) {
        index_.Rebuild(KeyCount(), NameAt());
        indexStale_ = false;
    }
    const int position = index_.Find(name, NameAt());
    return position < 0 ? nullptr : &keys_[static_cast<std::size_t>(position)];
}

MINiKey* MIniSection::FindKey(std::string_view name) {
    return const_cast<MINiKey*>(std::as_const(*this).FindKey(name));
}

MINiKey* MIniSection::AddKey(std::string_view name) {
    MINiKey& key = keys_.emplace_back();
    key.name_ = LowerCase(name);
    key.owner_ = this;
    if (!indexStale_) index_.Append(KeyCount() - 1, NameAt());
    return &key;
}

MINiKey& MIniSection::GetKey(int index) {
    return const_cast<MINiKey&>(std::as_const(*this).GetKey(index));
}

const MINiKey& MIniSection::GetKey(int index) const {
    if (index < 0 || index >= KeyCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return keys_[static_cast<std::size_t>(index)];
}

std::string MIniSection::ReadValue(std::string_view name, std::string_view defaultValue) const {
    const MINiKey* key = FindKey(name);
    if (key && !key->Value().empty()) return key->Value();
    return std::string(defaultValue);
}

void MIniSection::WriteValue(std::string_view name, std::string value) {
    MINiKey* key = FindKey(name);
    if (!key) key = AddKey(name);
    key->SetValue(std::move(value));
}

void MIniSection::WriteTo(std::string& out) const {
    out += '[';
    out += name_;
    out += "]\r\n";
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const MINiKey& key = keys_[i];
        out += key.Name();
        out += '=';
        out += key.Value();
        out += "\r\n";
    }
    out += "\r\n";
}

int MIniSection::HighestNumberedKey(std::string_view prefix, int atMost) const {
    // Stored names are lower case, so a look-up's folded match is an exact one here.
    const std::string lowered = LowerCase(prefix);
    int highest = 0;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const std::string_view name = keys_[i].Name();
        if (!name.starts_with(lowered)) continue;
        const std::optional<int> number = ItemNumber(name.substr(lowered.size()), atMost);
        if (number && *number > highest) highest = *number;
    }
    return highest;
}
