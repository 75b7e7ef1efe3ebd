#include "UQuandelorLinks.h"

#include "ListingItem.h"
#include "platform/Errors.h"
#include "platform/FileOrFolder.h"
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

namespace {

// Replaces the records of Links by the well-formed items of Page.
template <class Lines>
void ReadItems(MQuandelorLinks& links, Lines& page, std::string_view siteAddress) {
    links.Clear();
    MQuandelorLink scratch;
    while (FindListingItem(page)) {
        scratch.Clear();
        Log->Add(">.", 2);
        if (const int error = ReadListingItem(page, scratch, siteAddress); error != 0)
            Log->AddFmt(">Err %d", {error}, 1);
        else
            links.Add(scratch);
    }
    Log->AddFmt(">%d links", {links.Count()}, 1);
}

}  // namespace

bool MQuandelorLinks::Parse(const std::string& fileName, std::string_view siteAddress) {
    Log->AddChoice("Parsing " + fileName, ">Parse", 2);
    Clear();
    if (!IsFileNotFolder(fileName)) {
        // "does no exist" as users' logs have always had it.
        Log->AddFmt(">%s does no exist.", {fileName}, 1);
        return false;
    }
    // Read as it comes, a buffer at a time: the page is never in memory whole.
    TextFileReader page(fileName);
    try {
        ReadItems(*this, page, siteAddress);
    } catch (const EConvertError& error) {
        // A date that is no number ends the parse; the message says which page.
        throw EConvertError(error.Message() + "\nin file \"" + fileName + "\"");
    }
    return true;
}

void MQuandelorLinks::ParseText(std::string_view page, std::string_view siteAddress) {
    TextLines lines(page);
    ReadItems(*this, lines, siteAddress);
}
