#include "UIni.h"

#include <algorithm>
#include <utility>

#include "Utools.h"
#include "platform/AsciiCase.h"
#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "platform/FileOrFolder.h"
#include "platform/IntConvert.h"
#include "platform/TextFile.h"
#include "platform/TextLines.h"

Mini::Mini() : indexBuiltAt_(IniRenameCount()) {}

void Mini::Clear() {
    source_.clear();
    readText_ = false;
    sections_.clear();
    index_.Clear();
    indexBuiltAt_ = IniRenameCount();
}

const MIniSection* Mini::FindSection(std::string_view name) const {
    if (indexBuiltAt_ != IniRenameCount()) {
        index_.Rebuild(SectionCount(), NameAt());
        indexBuiltAt_ = IniRenameCount();
    }
    const int position = index_.Find(name, NameAt());
    return position < 0 ? nullptr : &sections_[static_cast<std::size_t>(position)];
}

MIniSection* Mini::FindSection(std::string_view name, bool createWhenMissing) {
    auto* section = const_cast<MIniSection*>(std::as_const(*this).FindSection(name));
    if (!section && createWhenMissing) section = AddSection(name);
    return section;
}

MIniSection* Mini::AddSection(std::string_view name) {
    MIniSection& section = sections_.emplace_back(name);
    // A stale index takes the new section in when it is built again.
    if (indexBuiltAt_ == IniRenameCount()) index_.Append(SectionCount() - 1, NameAt());
    return &section;
}

MIniSection& Mini::GetSection(int index) {
    if (index < 0 || index >= SectionCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return sections_[static_cast<std::size_t>(index)];
}

void Mini::ParseLine(std::string_view raw, MIniSection*& current) {
    const std::string_view line = StripControls(raw);
    if (line.empty()) return;
    readText_ = true;
    if (line.front() == '[') {
        // The last character goes whether or not it is "]"; the name is not stripped.
        current =
            AddSection(line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string_view{});
        return;
    }
    if (!current) return;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;
    current->AddKey(StripControls(line.substr(0, equals)), line.substr(equals + 1));
}

template <class Lines>
void Mini::ParseLines(Lines& lines) {
    MIniSection* current = nullptr;
    while (!lines.Eof()) ParseLine(lines.ReadLineInPlace(), current);
}

void Mini::LoadFromFile(const std::string& fileName) {
    Clear();
    if (!IsFileNotFolder(fileName)) return;
    source_ = FullPath(fileName);
    // Line by line, so that a large file is never held twice in memory.
    TextFileReader file(fileName);
    ParseLines(file);
}

void Mini::LoadFromText(std::string_view text) {
    Clear();
    TextLines lines(text);
    ParseLines(lines);
}

void Mini::RequireAnySection(std::initializer_list<std::string_view> names) const {
    if (!readText_ || std::any_of(names.begin(), names.end(), [this](std::string_view name) {
            return FindSection(name) != nullptr;
        }))
        return;
    std::string sections;
    for (const std::string_view name : names)
        sections += (sections.empty() ? "[" : ", [") + LowerCase(name) + "]";
    throw EInOutError("The file \"" + source_ + "\" is damaged: none of the sections " + sections +
                      " was found in it.");
}

void Mini::SaveToFile(const std::string& fileName) const {
    try {
        SaveToFileChecked(fileName);
    } catch (const Exception&) {
        // A settings file that cannot be written is not reported; the old one stays.
    }
}

void Mini::SaveToFileChecked(const std::string& fileName) const {
    AtomicFileWriter file(fileName);
    std::string lines;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        lines.clear();
        sections_[i].WriteTo(lines);
        file.Write(lines);
    }
    file.Commit();
}

std::string Mini::SaveToText() const {
    std::string text;
    for (std::size_t i = 0; i < sections_.size(); ++i) sections_[i].WriteTo(text);
    return text;
}

std::string Mini::ReadString(std::string_view section, std::string_view key,
                             std::string_view defaultValue) const {
    const MIniSection* found = FindSection(section);
    return found ? found->ReadValue(key, defaultValue) : std::string(defaultValue);
}

std::int32_t Mini::ReadInteger(std::string_view section, std::string_view key,
                               std::int32_t defaultValue) const {
    const std::string text = ReadString(section, key, IntToStr(defaultValue));
    try {
        return StrToInt(text);
    } catch (const EConvertError& error) {
        // The conversion's own text alone does not tell the user what to mend.
        std::string place = "in ";
        if (!source_.empty()) place += "file \"" + source_ + "\", ";
        place += "section \"" + LowerCase(section) + "\", key \"" + LowerCase(key) + "\"";
        throw EConvertError(error.Message() + "\n" + place);
    }
}

void Mini::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    FindSection(section, true)->WriteValue(key, value);
}

void Mini::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, IntToStr(value));
}

namespace {

// Key + "_S" + Number, built in one reused buffer.
class ItemKey {
public:
    explicit ItemKey(std::string_view key)
        : text_(std::string(key) + "_S"), prefix_(text_.size()) {}
    const std::string& operator()(int number) {
        text_.resize(prefix_);
        text_ += IntToStr(number);
        return text_;
    }

private:
    std::string text_;
    std::size_t prefix_;
};

// The longest list that a read fills up with empty texts for missing items, for
// a section of KeyCount keys.
std::int64_t MostItemsWithGaps(int keyCount) {
    return std::int64_t{4} * keyCount + 64;
}

}  // namespace

void Mini::ReadItems(std::string_view section, std::string_view prefix, std::int32_t count,
                     StringList& list) const {
    list.Clear();
    const MIniSection* found = FindSection(section);
    if (!found || count <= 0) return;
    const std::vector<MIniSection::NumberedKey> items = found->NumberedKeys(prefix, count);
    if (items.empty()) return;
    const bool fillGaps = items.back().number <= MostItemsWithGaps(found->KeyCount());
    list.Reserve(fillGaps ? items.back().number : static_cast<int>(items.size()));
    // The items of the file count from 1, the list from 0: with the gaps filled,
    // item n is entry n - 1.
    for (const MIniSection::NumberedKey& item : items) {
        while (fillGaps && list.Count() + 1 < item.number) list.Add({});
        list.Add(std::string(found->GetKey(item.position).Value()));
    }
}

void Mini::ReadStrings(std::string_view section, std::string_view key, StringList& list) const {
    list.Clear();
    const std::int32_t count = ReadInteger(section, std::string(key) + "_COUNT", 0);
    ReadItems(section, std::string(key) + "_S", count, list);
}

void Mini::WriteStrings(std::string_view section, std::string_view key, const StringList& list) {
    WriteInteger(section, std::string(key) + "_COUNT", list.Count());
    MIniSection* target = FindSection(section, true);
    // The items already there, found in one pass, take their new values; the
    // others are appended in order, without a look-up of each one's name.
    const std::vector<MIniSection::NumberedKey> present =
        target->NumberedKeys(std::string(key) + "_S", list.Count());
    target->Reserve(target->KeyCount() + list.Count() - static_cast<int>(present.size()));
    auto next = present.begin();
    ItemKey itemKey(key);
    // The list counts from 0, the items of the file from 1: entry i is item i + 1.
    for (int i = 0; i < list.Count(); ++i) {
        if (next != present.end() && next->number == i + 1)
            target->GetKey((next++)->position).SetValue(list[i]);
        else
            target->AddKey(itemKey(i + 1), list[i]);
    }
}

void Mini::SaveForAndFree(std::unique_ptr<Mini> store, const char* className) {
    if (className && store) store->SaveToFile(std::string(className) + ".ini");
}

std::unique_ptr<Mini> LoadObjectIni(const char* className) {
    auto store = std::make_unique<Mini>();
    if (className) store->LoadFromFile(std::string(className) + ".ini");
    return store;
}
