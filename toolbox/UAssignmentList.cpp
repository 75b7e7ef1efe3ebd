#include "UAssignmentList.h"

#include <algorithm>

#include "ULog.h"
#include "Utools.h"
#include "platform/AsciiCase.h"
#include "platform/FileOrFolder.h"
#include "platform/TextFile.h"

namespace {

// Text in lower case, copied only when it holds a capital: the keys are
// compared with it byte for byte.
class LowerCased {
public:
    explicit LowerCased(std::string_view text) : text_(text) {
        if (std::any_of(text.begin(), text.end(), [](char c) { return FoldAscii(c) != c; })) {
            copy_ = LowerCase(text);
            text_ = copy_;
        }
    }
    LowerCased(const LowerCased&) = delete;  // the view may point into the copy
    LowerCased& operator=(const LowerCased&) = delete;
    std::string_view View() const { return text_; }

private:
    std::string_view text_;
    std::string copy_;
};

}  // namespace

void MAssignmentList::Clear() {
    Keys.Clear();
    Values.Clear();
}

bool MAssignmentList::LoadFromFile(const std::string& fileName) {
    Clear();
    if (!IsFileNotFolder(fileName)) {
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

// Both look-ups walk the keys as the list holds them, first to last; the first
// match wins, so a repeated key is only ever reached in its first place.
bool MAssignmentList::Lookup(std::string& text) const {
    const LowerCased lower(text);
    const std::string_view wanted = lower.View();
    const std::vector<std::string>& keys = Keys.Items();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Length and first byte first: most keys fail there, before any memcmp.
        const std::string& key = keys[i];
        if (key.size() == wanted.size() && (key.empty() || key.front() == wanted.front()) &&
            key == wanted) {
            text = Values.Items()[i];
            return true;
        }
    }
    return false;
}

bool MAssignmentList::LookupPrefix(std::string& text) const {
    const LowerCased lower(text);
    const std::vector<std::string>& keys = Keys.Items();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (lower.View().starts_with(keys[i])) {
            text = Values.Items()[i];
            return true;
        }
    }
    return false;
}
