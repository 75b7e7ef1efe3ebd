// The engine's life cycle: create, load, save, change of site address.
#include "UVelkaro.h"

#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/FileOrFolder.h"
#include "platform/IntConvert.h"
#include "platform/ProgramFolder.h"
#include "toolbox/UIni.h"
#include "toolbox/ULog.h"
#include "toolbox/UProgress.h"
#include "toolbox/Utools.h"

MVelkaro* Engine = nullptr;

namespace {

constexpr const char* kHistoryFile = "links.txt";

// Text of blanks and control characters alone, or none: no link address and no
// member ID. The settings store strips them from the end of each line, so a
// value it reads is blank only when it is empty; a line of links.txt is taken
// as it stands, so there a line of spaces is blank too.
bool IsBlank(std::string_view text) {
    return StripControls(text).empty();
}

// Takes the blank entries out of List; the others keep their order. No text is
// copied, and a list without blank entries is not changed at all (a history
// of millions of lines keeps its index).
void DropBlank(StringList& list) {
    int kept = 0;
    for (int i = 0; i < list.Count(); ++i) {
        if (IsBlank(list[i])) continue;
        if (i != kept) list.Exchange(kept, i);
        ++kept;
    }
    while (list.Count() > kept) list.Delete(list.Count() - 1);
}

bool OfferStarterSettings() {
    return CurrentDialogs().Message(
               DialogKind::Confirmation,
               "You do not seem to have a list of users, do you want me to download the "
               "list from the server?",
               {DialogButton::Yes, DialogButton::No}) == DialogButton::Yes;
}

}  // namespace

MVelkaro::MVelkaro() {
    Log->Add(">MVelkaro started", 1);
    Downloader = std::make_unique<Mdownload>();
    Downloader->Load();
    Users = std::make_unique<MUsers>();
    Users->SetEngine(this);
    // The history can hold millions of addresses, and every refresh looks up
    // each address it finds.
    History.SetIndexed(true);
}

MVelkaro::~MVelkaro() {
    Log->Add("Engine closed off", 1);
    History.Clear();
    Sites.Clear();
    SiteLinks.Clear();
    Downloader->Save();
    Downloader.reset();
    Users.reset();
}

void MVelkaro::Load() {
    Downloader->DownloadToTemp(UsageCounterURL);

    TempDir = ProgramFolder() + "temp/";
    Log->AddFmt("Temp directory: \"%s\"", {TempDir}, 2);
    std::error_code error;
    if (!std::filesystem::is_directory(TempDir, error)) {
        Log->Add("Temp directory does not exist.", 1);
        // Another start may make it at the same moment: only a folder that is
        // still missing afterwards stops the program.
        if (!std::filesystem::create_directory(TempDir, error) &&
            !std::filesystem::is_directory(TempDir, error)) {
            Log->Add("Temp directory cannot be created, halting.", 1);
            throw ETempFolderError("Temp directory cannot be created, halting.");
        }
        Log->Add("Temp directory created.", 1);
    }
    DataDir = ProgramFolder();
    Log->AddFmt("Data directory: \"%s\"", {DataDir}, 2);

    const std::string settingsFile = DataDir + InfoFileName;
    if (!IsFileNotFolder(settingsFile) && OfferStarterSettings() &&
        Downloader->Download(InfoFileURL, settingsFile) != 0)
        CurrentDialogs().Message(DialogKind::Plain,
                                 "I cannot download it, sorry. You need to add the users yourself.",
                                 {DialogButton::Ok});

    if (IsFileNotFolder(settingsFile)) {
        LoadSettings(settingsFile);
    } else {
        // A cancelled box answers with its initial text. The prompt's question
        // mark is the program's own, as users know it: it stays.
        SetAddressOrDefault(
            CurrentDialogs().Input("Address", "Please enter the address?", DefaultAddress).text);
        Log->Add("Setting file not found!", 1);
    }

    if (IsFileNotFolder(kHistoryFile))
        History.LoadFromFile(kHistoryFile);
    else
        FillHistoryFromPendingLinks();
    // A blank line of links.txt names no link; kept, it would be written back
    // at every save.
    DropBlank(History);

    setaddress(Address);
}

void MVelkaro::LoadSettings(const std::string& fileName) {
    Log->Add(">Loading", 1);
    Mini store;
    store.LoadFromFile(fileName);
    store.RequireAnySection({"Quandelor", "Users", "Sites"});
    SetAddressOrDefault(store.ReadString("Quandelor", "Address", DefaultAddress));
    Log->Add("Loading users", 1);
    const int count = store.ReadInteger("Users", "Count", 0);
    StringList listed;
    store.ReadItems("Users", "ID", count, listed);
    // A gap in the numbers of a file edited by hand reads as an empty entry,
    // which names no member: it would be followed for good, saved as a section
    // "[]", and refreshed from a page address without a member in it.
    DropBlank(listed);
    // A member listed again, in a file edited by hand, is followed once: every
    // copy would read the same section and add its pending links again.
    Users->AddEach(listed);
    Log->AddFmt(">%d users to be loaded", {Users->Count()}, 1);
    Users->Load(store);
    // Nor is an empty pending entry a link: it would be counted, picked in
    // place of a real link and saved again.
    for (int i = 1; i <= Users->Count(); ++i) DropBlank(Users->GetUser(i)->Links);
    store.ReadStrings("Sites", "url", Sites);
    // Nor is an empty entry a site: it would show as a blank row and be saved
    // again.
    DropBlank(Sites);
    store.ReadStrings("Sites", "Links", SiteLinks);
    DropBlank(SiteLinks);
    Log->Add(">Done.", 1);
}

void MVelkaro::FillHistoryFromPendingLinks() {
    Log->AddFmt(">%s created", {kHistoryFile}, 1);
    int added = 0;
    for (int i = 1; i <= Users->Count(); ++i) {
        const MUser* member = Users->GetUser(i);
        History.AddStrings(member->Links);
        added += member->Count();
    }
    Log->AddFmt(">%d user links added", {added}, 1);
    History.AddStrings(SiteLinks);
    Log->AddFmt(">%d site links added", {SiteLinks.Count()}, 1);
}

void MVelkaro::Save() {
    Log->Add("Saving", 1);
    Mini store;
    store.WriteString("Quandelor", "Address", Address);
    Log->Add(">List", 1);
    // A member whose ID is empty (Add in the settings dialog takes an empty box)
    // is followed for this session only: listed as "IDn=" with a section "[]",
    // it would be dropped by the next start together with any link under it.
    // The others are numbered from 1 without a gap, as many as the count says.
    StringList ids;
    for (int i = 1; i <= Users->Count(); ++i)
        if (const std::string& id = Users->GetUser(i)->ID; !id.empty()) ids.Add(id);
    store.WriteInteger("Users", "Count", ids.Count());
    for (int i = 0; i < ids.Count(); ++i)  // the list counts from 0, the keys from 1
        store.WriteString("Users", "ID" + IntToStr(i + 1), ids[i]);
    Log->AddFmt(">%d Users", {ids.Count()}, 1);
    Users->Save(store);
    Log->Add(">Misc", 1);
    store.WriteStrings("Sites", "url", Sites);
    store.WriteStrings("Sites", "Links", SiteLinks);
    // A settings file that could not be written stops the save before the
    // history: links standing in the history but in no pending list would be
    // taken for seen and never shown.
    store.SaveToFileChecked(DataDir + InfoFileName);
    Log->Add(">Links", 1);
    History.SaveToFile(kHistoryFile);
    Log->Add(">Done.", 1);
}

bool MVelkaro::Rebase(std::string& link, const std::string& from) const {
    return RebaseAddress(Address, link, from);
}

int MVelkaro::Rebase(StringList& links, const std::string& from) const {
    int failures = 0;
    for (int i = 0; i < links.Count(); ++i) {
        std::string link = links[i];
        if (Rebase(link, from))
            links.Put(i, std::move(link));
        else
            ++failures;
    }
    return failures;
}

AddressChange MVelkaro::setaddress(const std::string& address) {
    std::string normalised = address;
    RemoveBlanks(normalised);
    if (normalised.empty()) {
        // Rebasing onto an empty address would strip every stored link of its
        // scheme and host for good.
        Log->Add("MVelkaro.setaddress(): empty address, nothing applied", 1);
        return AddressChange::Empty;
    }
    if (normalised.back() != '/') normalised += '/';
    if (normalised.find("://") == std::string::npos) normalised = "http://" + normalised;
    if (!IsSiteAddress(normalised)) {
        // A typo such as "htp://x" would move every stored link under it, where
        // no rebase can take it from again: each would be lost to the history
        // and its story shown again.
        Log->AddFmt("MVelkaro.setaddress(): %s is no web address, nothing applied", {normalised},
                    1);
        return AddressChange::Refused;
    }
    // The links were stored under the address in use until now.
    const std::string from = std::exchange(Address, std::move(normalised));

    int failures = 0;
    // Four dots, as users know the caption.
    Progress->Start("Applying....", 0, Users->Count() + 1, false, true);
    failures += Rebase(History, from);
    Progress->Step();
    failures += Rebase(SiteLinks, from);
    Progress->Step();
    for (int i = 1; i <= Users->Count(); ++i) {
        MUser* member = Users->GetUser(i);
        if (!Rebase(member->Last, from)) ++failures;
        failures += Rebase(member->Links, from);
        Progress->Step();
    }
    Progress->Finish();
    if (failures > 0) Log->AddFmt("%d error!", {failures}, 1);
    return AddressChange::Applied;
}

void MVelkaro::SetAddressOrDefault(const std::string& address) {
    if (setaddress(address) != AddressChange::Applied) setaddress(DefaultAddress);
}
