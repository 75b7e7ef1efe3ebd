#include "UAssignmentList.h"

#include <filesystem>

#include "ULog.h"
#include "Utools.h"
#include "platform/AsciiCase.h"
#include "platform/TextFile.h"

namespace {

// Whether Key equals the first Key.size() bytes of Text in lower case. The
// keys are lower case already, so folding Text byte by byte answers the same
// as comparing with a lower-cased copy of it, without making one.
bool KeyMatchesStart(std::string_view key, std::string_view text) {
    if (key.size() > text.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i)
        if (key[i] != FoldAscii(text[i])) return false;
    return true;
}

// A directory of that name is no data file either.
bool DataFileExists(const std::string& fileName) {
    std::error_code error;
    const auto status = std::filesystem::status(fileName, error);
    return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

}  // namespace

void MAssignmentList::Clear() {
    Keys.Clear();
    Values.Clear();
}

bool MAssignmentList::LoadFromFile(const std::string& fileName) {
    Clear();
    if (!DataFileExists(fileName)) {
        DebugList->Add("File " + fileName + " does not exist!");
        return false;
    }
    TextFileReader file(fileName);
    while (!file.Eof()) {
        const std::string line = TrimEnds(LowerCase(file.ReadLineInPlace()));
        if (line.empty() || line.front() == '%') continue;
        if (line.find('=') == std::string::npos) {
            DebugList->Add("MAssignmentList.Item: Error in file " + fileName +
                           ", line without \"=\" found!");
            continue;
        }
        std::string value = CopyTillEndS(line, "=");
        RemoveBlanks(value);
        Keys.Add(CopyToS(line, "="));
        Values.Add(std::move(value));
    }
    return true;
}

bool MAssignmentList::Lookup(std::string& text) const {
    for (int i = 0; i < Keys.Count(); ++i) {
        if (Keys[i].size() == text.size() && KeyMatchesStart(Keys[i], text)) {
            text = Values[i];
            return true;
        }
    }
    return false;
}

bool MAssignmentList::LookupPrefix(std::string& text) const {
    for (int i = 0; i < Keys.Count(); ++i) {
        if (KeyMatchesStart(Keys[i], text)) {
            text = Values[i];
            return true;
        }
    }
    return false;
}
