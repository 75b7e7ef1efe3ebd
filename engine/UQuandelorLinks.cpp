#include "UQuandelorLinks.h"

#include <filesystem>

#include "UListingItem.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "platform/TextLines.h"
#include "toolbox/ULog.h"

MQuandelorLinks::MQuandelorLinks() = default;
MQuandelorLinks::~MQuandelorLinks() = default;

void MQuandelorLinks::Clear() {
    links_.clear();
}

int MQuandelorLinks::Count() const {
    return static_cast<int>(links_.size());
}

MQuandelorLink* MQuandelorLinks::AddNew() {
    links_.push_back(std::make_unique<MQuandelorLink>());
    return links_.back().get();
}

void MQuandelorLinks::Add(const MQuandelorLink& link) {
    AddNew()->Assign(link);
}

MQuandelorLink* MQuandelorLinks::GetLink(int n) const {
    if (n < 1 || n > Count()) {
        Log->AddFmt("Invalid access to Link %d/%d", {n, Count()}, 1);
        return nullptr;
    }
    return links_[static_cast<std::size_t>(n - 1)].get();
}

bool MQuandelorLinks::Parse(const std::string& fileName, std::string_view siteAddress) {
    Log->AddChoice("Parsing " + fileName, ">Parse", 2);
    Clear();
    // A folder of that name is no file either.
    std::error_code ignored;
    if (!std::filesystem::exists(fileName, ignored) ||
        std::filesystem::is_directory(fileName, ignored)) {
        Log->AddFmt(">%s does no exist.", {fileName}, 1);
        return false;
    }
    // Read whole and closed before the first item is looked at.
    const std::string page = TextFileReader(fileName).ReadRest();
    try {
        ParseText(page, siteAddress);
    } catch (const EConvertError& error) {
        // A date that is no number ends the parse; the message says which page.
        throw EConvertError(error.Message() + "\nin file \"" + fileName + "\"");
    }
    return true;
}

void MQuandelorLinks::ParseText(std::string_view page, std::string_view siteAddress) {
    Clear();
    TextLines lines(page);
    MQuandelorLink scratch;
    while (FindListingItem(lines)) {
        scratch.Clear();
        Log->Add(">.", 2);
        if (const int error = ReadListingItem(lines, scratch, siteAddress); error != 0)
            Log->AddFmt(">Err %d", {error}, 1);
        else
            Add(scratch);
    }
    Log->AddFmt(">%d links", {Count()}, 1);
}
