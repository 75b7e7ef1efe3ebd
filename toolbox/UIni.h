#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "UIniSection.h"
#include "platform/FoldedIndex.h"
#include "platform/StableVector.h"
#include "platform/StringList.h"

// The settings store: a sectioned name=value text file held in memory, read and
// written whole. Section and key names are matched ignoring the case of A to Z
// and stored in lower case. Names are never merged: a file that repeats a
// section or a key keeps every copy, look-ups find the first, saving writes all.
class Mini {
public:
    Mini();
    Mini(const Mini&) = delete;
    Mini& operator=(const Mini&) = delete;

    void Clear();

    // Replaces the content by the file's. A missing file leaves the store empty;
    // a file that cannot be read raises EInOutError, keeping what was read.
    void LoadFromFile(const std::string& fileName);
    // Replaces the content by Text, read as the text of a file is.
    void LoadFromText(std::string_view text);
    // The text that SaveToFile writes.
    std::string SaveToText() const;
    // Raises EInOutError naming the file when the last load met text but none of
    // the sections Names: a file whose lines end in CR alone, or that is no
    // settings file at all, would read as an empty store, and the next save
    // would write over everything it holds.
    void RequireAnySection(std::initializer_list<std::string_view> names) const;
    // Writes the whole store to the file. Never reports a failure: the earlier
    // file then stays as it was.
    void SaveToFile(const std::string& fileName) const;
    // The same, for a caller that must know: a failure raises EInOutError
    // naming the file, and the earlier file stays as it was.
    void SaveToFileChecked(const std::string& fileName) const;

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // Raises EConvertError when the stored text is not a whole number: the
    // conversion's message, then a line naming the file the store was loaded
    // from, the section and the key: in file "<path>", section "<s>", key "<k>".
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

    // A text list under Key: Key + "_COUNT" holds the count, Key + "_S" + i item i.
    // The items are read as ReadItems reads them.
    void ReadStrings(std::string_view section, std::string_view key, StringList& list) const;
    void WriteStrings(std::string_view section, std::string_view key, const StringList& list);

    // Replaces List by the items Prefix + 1 to Prefix + Count of a section. Every
    // item present is read, in the order of its number. A missing item below the
    // highest present one reads as an empty text, unless the list would then
    // grow past a few times the section's keys (a count and numbers written by
    // hand): the missing items are then left out, so that the time and memory
    // of a read follow the file's size.
    void ReadItems(std::string_view section, std::string_view prefix, std::int32_t count,
                   StringList& list) const;

    MIniSection* FindSection(std::string_view name, bool createWhenMissing);
    const MIniSection* FindSection(std::string_view name) const;
    MIniSection* AddSection(std::string_view name);
    // Index from 0; must lie below SectionCount().
    MIniSection& GetSection(int index);
    int SectionCount() const { return static_cast<int>(sections_.size()); }

    // Saves the store to the file named after ClassName + ".ini" in the current
    // folder (nothing is saved when ClassName is null), then frees the store.
    static void SaveForAndFree(std::unique_ptr<Mini> store, const char* className);

private:
    auto NameAt() const {
        return
            [this](int position) { return sections_[static_cast<std::size_t>(position)].Name(); };
    }
    void ParseLine(std::string_view line, MIniSection*& current);
    // Reads every line of Lines, a TextFileReader or a TextLines.
    template <class Lines>
    void ParseLines(Lines& lines);

    std::string source_;     // the file last loaded, as a full path; for messages only
    bool readText_ = false;  // the last load met a line that is not blank
    StableVector<MIniSection> sections_;
    mutable FoldedIndex index_;
    mutable std::uint64_t indexBuiltAt_;  // IniRenameCount() when the index was last complete
};

// A new store holding the file named after ClassName + ".ini" in the current
// folder; an empty store, touching no file, when ClassName is null.
std::unique_ptr<Mini> LoadObjectIni(const char* className);
