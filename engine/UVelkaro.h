#pragma once

#include <memory>
#include <optional>
#include <string>

#include "UUsers.h"
#include "platform/Errors.h"
#include "platform/StringList.h"
#include "toolbox/Udownload.h"

class PageRing;
class TFVSetting;

// What MVelkaro::setaddress made of the address it was given.
enum class AddressChange {
    Applied,  // the site address now, every stored link moved onto it
    Empty,    // blanks alone: nothing changed
    Refused,  // no http or https site: nothing changed, so no link is stranded
};

// The engine: the site's address, the followed members, the trusted sites, the
// pending links gathered from the trusted sites, the history of every link
// address gathered, and the downloader through which every page is fetched.
class MVelkaro {
public:
    MVelkaro();
    virtual ~MVelkaro();
    MVelkaro(const MVelkaro&) = delete;
    MVelkaro& operator=(const MVelkaro&) = delete;

    // Start-up: the usage counter, the folders, the settings file (offering the
    // starter file on the first run), the history, and the rebasing of every
    // stored link onto the site address. Raises ETempFolderError when the temp
    // folder is missing and cannot be made.
    void Load();
    // Writes the settings file and "links.txt" whole. A file that cannot be
    // written raises EInOutError naming it; when it is the settings file,
    // "links.txt" is not written either.
    void Save();
    // Makes Address the site address and rebases every stored link onto it,
    // from the address in use until now: without blanks, ending with "/", and
    // with "http://" in front when it holds no "://". An address of blanks
    // alone, or one that names no http or https site once so made, changes
    // nothing.
    AddressChange setaddress(const std::string& address);
    // Setaddress, or, when Address cannot be applied, of the default address:
    // what the start-up does with the address box's answer and with the
    // settings file's address.
    void SetAddressOrDefault(const std::string& address);
    // Rebases Links onto the site address from the site address From; counts
    // the links that cannot be rebased, which stay as they were.
    int Rebase(StringList& links, const std::string& from) const;
    std::string TempFile(const std::string& name) const { return TempDir + name; }

    // Replaces List by the permalink addresses of a saved member page, on the
    // site address (ScanMemberPageFile); leaves List as it is when the file
    // does not exist.
    void ScanPage(const std::string& fileName, StringList& list) const;
    // ScanPage of the scratch file "temp.html".
    void ScanTempPage(StringList& list) const;

    // Refreshes every member, then, unless the user pressed Stop, the trusted
    // sites, under the interactive progress window "Updating...". The window
    // closes and the beep sounds however the refresh ends, also when an error
    // raised by a listing page's parse passes through to the caller.
    void RefreshAll();
    // Reads pages 1 to 10 of the recent listing, then of the popular listing,
    // keeps the links whose site is trusted (exactly) and adds those that the
    // history lacks (ignoring letter case) to the history and the site links;
    // writes the rejected site keys to "rejected.txt" in the current folder. A
    // page that cannot be fetched ends it with nothing merged and nothing written.
    // A "rejected.txt" that cannot be written raises EInOutError naming it with
    // its folder, once the new links are merged.
    void RefreshSites();
    // The address of page Page of the popular listing, or of the recent one.
    std::string RecentPageURL(int page, bool popular) const;

    // Empties List, then fills it with at most N pending links (members' first,
    // then the trusted sites'), those whose last path segment sorts highest
    // first. Each entry of Exclude withdraws one pending copy of itself.
    void PickLinks(StringList& list, int n, const StringList* exclude = nullptr) const;
    // The best pending link that Exclude does not withdraw; none when nothing is pending.
    std::optional<std::string> NextLink(const StringList* exclude = nullptr) const;
    // Takes Address out of the site links, or else out of every member's pending list.
    void RemoveLink(const std::string& address);

    // The browser window, in which the user reads the pending links: creates it,
    // shows it modally and frees it once it has closed. Defined with the windows
    // (ui/UFBrowser.cpp), like the settings dialog below.
    void ShowBrowser();

    // The settings dialog. Defined with the windows (ui/UFVSetting.cpp), so this
    // library needs no window code. ShowSettings creates, fills and shows the
    // dialog modally and returns its modal result once it has closed. Ring, when
    // given, is the ring of pages on show: an address applied in the dialog
    // moves its links with the pending links.
    int ShowSettings(PageRing* ring = nullptr);
    // Refills the dialog's lists and address box from the engine, keeping each
    // list's selected row, moved by the given delta.
    void FillSettings(TFVSetting* dialog, int usersDelta, int sitesDelta);

    std::unique_ptr<Mdownload> Downloader;
    std::string Address;
    std::string TempDir;
    std::string DataDir;
    std::unique_ptr<MUsers> Users;
    StringList Sites;
    StringList SiteLinks;
    StringList History;

private:
    void LoadSettings(const std::string& fileName);
    void FillHistoryFromPendingLinks();
    bool Rebase(std::string& link, const std::string& from) const;
};

// The temp folder is missing and cannot be made: the program stops.
class ETempFolderError : public Exception {
public:
    using Exception::Exception;
};

// The one engine, created and freed by the main sequence.
extern MVelkaro* Engine;

// ---- Product identity -------------------------------------------------------

extern std::string VersionText;
extern std::string ProgramTitle;
extern std::string ReleaseDate;
extern std::string InfoFileName;
extern std::string InfoFileURL;
extern std::string DefaultAddress;
// Where the engine's start reports itself: one request per start, answer ignored.
extern std::string UsageCounterURL;

// Fixes the product identity (and ProductPage); called once, with 1, first thing.
void SetEdition(int edition);
// Releases the identity texts at the end of the program.
void UVelkaroShutDown();
