// The engine's refresh: every followed member, then the trusted sites' links
// on the site's recent and popular listings.
#include <algorithm>
#include <string>

#include "MemberPageScan.h"
#include "UQuandelorLinks.h"
#include "UVelkaro.h"
#include "platform/Dialogs.h"
#include "platform/FileOrFolder.h"
#include "platform/IntConvert.h"
#include "toolbox/ULog.h"
#include "toolbox/UProgress.h"
#include "toolbox/Utools.h"

namespace {

// Each listing is read from its page 1 to this page.
constexpr int kListingPages = 10;
// One progress step per member and one per listing page of both listings.
constexpr int kListingSteps = 2 * kListingPages;

// Closes the progress window and sounds the beep when the refresh ends, however
// it ends: finished, stopped, a listing page lost, or an error on its way to
// the caller, which must not find the progress window still open.
class RefreshEnding {
public:
    RefreshEnding() = default;
    RefreshEnding(const RefreshEnding&) = delete;
    RefreshEnding& operator=(const RefreshEnding&) = delete;
    ~RefreshEnding() {
        Progress->Finish();
        CurrentDialogs().Beep();
    }
};

}  // namespace

void MVelkaro::ScanPage(const std::string& fileName, StringList& list) const {
    ScanMemberPageFile(fileName, Address, list);
}

void MVelkaro::ScanTempPage(StringList& list) const {
    ScanPage(TempFile(TempHtmlName), list);
}

std::string MVelkaro::RecentPageURL(int page, bool popular) const {
    return Address + (popular ? "links/popular/recent/all/all/" : "links/recent/all/") +
           IntToStr(page);
}

void MVelkaro::RefreshAll() {
    const int members = Users->Count();
    Progress->Start("Updating...", 0, members + kListingSteps, true, true);
    const RefreshEnding ending;
    for (int i = 1; i <= members; ++i) {
        // A member's failed refresh is in the log; the next member follows.
        if (MUser* member = Users->GetUser(i)) member->Refresh();
        Progress->Step();
        if (Progress->Stopped) break;
    }
    if (!Progress->Stopped) RefreshSites();
}

void MVelkaro::RefreshSites() {
    Log->Add("Trusted Sites", 1);
    MQuandelorLinks links;
    StringList kept;      // the current page's trusted links, later the new links
    StringList gathered;  // every page's trusted links, repeats included
    StringList rejected;  // the site keys turned away, repeats included
    const std::string page = TempFile(TempHtmlName);

    for (int pass = 1; pass <= 2 && !Progress->Stopped; ++pass) {
        const bool popular = pass == 2;
        for (int p = 1; p <= kListingPages; ++p) {
            // Stop is read before each page; the page being read finishes.
            Progress->Step();
            if (Progress->Stopped) break;
            kept.Clear();
            const std::string number = IntToStr(p);
            Log->AddIf(!popular, "New " + number + " -", "Hot " + number + " -", 1);
            // A lost page loses the whole site refresh: the downloader has logged why.
            if (Downloader->Download(RecentPageURL(p, popular), page) != 0) return;
            if (!links.Parse(page, Address)) return;
            Log->Add(">Filter", 1);
            for (int i = 1; i <= links.Count(); ++i) {  // the records count from 1
                const MQuandelorLink& link = *links.GetLink(i);
                // Trusted sites match byte for byte, letter case included. An
                // item whose target has no host key (a "mailto:" without one,
                // say) is on no site, whatever empty entry the list may hold.
                if (!link.Site.empty() &&
                    std::find(Sites.begin(), Sites.end(), link.Site) != Sites.end())
                    kept.Add(link.Permalink);
                else
                    rejected.Add(link.Site);
            }
            Log->AddFmt(">%d links", {kept.Count()}, 1);
            gathered.AddStrings(kept);
        }
    }

    Log->AddFmt("Total of %d links", {gathered.Count()}, 1);
    Log->Add(">Filter", 1);
    // The history ignores letter case and is not changed during the walk, so a
    // link met twice in this refresh and not seen before is taken twice.
    kept.Clear();
    for (const std::string& link : gathered)
        if (History.IndexOf(link) < 0) kept.Add(link);
    Log->AddFmt(">%d links", {kept.Count()}, 1);
    History.AddStrings(kept);
    SiteLinks.AddStrings(kept);

    RemoveRepeated(rejected);
    // Named with its folder, so that an error in writing it says where it was to go.
    rejected.SaveToFile(FullPath("rejected.txt"));
}
