// The engine's part of a refresh: reading the link addresses off a member page.
#include <filesystem>
#include <string_view>

#include "UVelkaro.h"
#include "platform/TextFile.h"
#include "toolbox/ULog.h"

namespace {

// A member page links each submitted item to its permalink page.
constexpr std::string_view kPermalinkMarker = "href=\"/permlink";
// The address path starts at "permlink", after href=" and the slash.
constexpr std::size_t kPathOffset = 7;

}  // namespace

void MVelkaro::ScanPage(const std::string& fileName, StringList& list) const {
    Log->AddChoice("Starting parsing \"" + fileName + "\"", ">Parse", 2);
    std::error_code error;
    if (!std::filesystem::exists(fileName, error)) {
        Log->Add(">File does not exist.", 1);
        return;
    }
    TextFileReader file(fileName);
    list.Clear();
    while (!file.Eof()) {
        const std::string_view line = file.ReadLineInPlace();
        const std::size_t marker = line.find(kPermalinkMarker);
        if (marker == std::string_view::npos) continue;
        std::string_view path = line.substr(marker + kPathOffset);
        // The path runs up to the next double quote; without one there is no path.
        const std::size_t quote = path.find('"');
        path = quote == std::string_view::npos ? std::string_view() : path.substr(0, quote);
        std::string address = Address;
        address += path;
        Log->AddFmt("     Found : %s", {address}, 2);
        list.Add(std::move(address));
    }
}

void MVelkaro::ScanTempPage(StringList& list) const {
    ScanPage(TempFile("temp.html"), list);
}
