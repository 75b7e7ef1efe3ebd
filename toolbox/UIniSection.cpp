#include "UIniSection.h"

#include <utility>

#include "UIni.h"
#include "platform/AsciiCase.h"
#include "platform/Errors.h"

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
