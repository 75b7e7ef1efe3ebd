#include "Udownload.h"

#include <fstream>

#include "UIni.h"
#include "ULog.h"
#include "UProgress.h"
#include "Utools.h"
#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "platform/FileOrFolder.h"
#include "platform/ProgramFolder.h"
#include "platform/UrlDownload.h"

namespace {

// The host key comes from an address that outside input controls: only a plain
// file name may name the copy, so the copy never lands outside its folder.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// Pages fetched into the temp folder are scratch: the next download makes them
// again. Any other target (the list of users fetched on the first run) may be
// the user's data, and is synced to disk.
Durability DurabilityOf(const std::string& fileName) {
    const bool inTempFolder = !TempFolder.empty() && fileName.starts_with(TempFolder) &&
                              fileName.find('/', TempFolder.size()) == std::string::npos;
    return inTempFolder ? Durability::Scratch : Durability::Synced;
}

// Replaces To with a copy of From through the atomic writer: a copy that fails
// half-way (a full disk) leaves the earlier copy whole. The copies are scratch,
// written and never read. Raises Exception.
void CopyWholeFile(const std::string& from, const std::string& to) {
    std::ifstream source(from, std::ios::binary);
    if (!source) throw EInOutError("Cannot open file \"" + from + "\"");
    AtomicFileWriter target(to, Durability::Scratch);
    char buffer[64 * 1024];
    while (source.read(buffer, sizeof buffer) || source.gcount() > 0)
        target.Write({buffer, static_cast<std::size_t>(source.gcount())});
    if (source.bad()) throw EInOutError("Cannot read file \"" + from + "\"");
    target.Commit();
}

}  // namespace

Mdownload::Mdownload() : action_(std::make_unique<UrlDownloader>()) {
    // A page can take up to a minute to come: meanwhile the progress window of
    // a refresh keeps painting and its Stop button keeps answering.
    action_->SetWaitHandler([] {
        if (Progress) Progress->Waiting();
    });
    Reset();
}

Mdownload::~Mdownload() = default;

void Mdownload::Reset() {
    OfflineFolder = ProgramFolder() + "offline/";
}

int Mdownload::Download(const std::string& url, const std::string& fileName) {
    Log->AddFmt(">Download: %s", {url}, 2);
    bool failed = false;
    try {
        action_->Download(url, fileName, DurabilityOf(fileName));
    } catch (const Exception& error) {
        Log->AddFmt(">%s", {error.Message()}, 2);
        failed = true;
    }
    if (IsFileNotFolder(fileName))
        CopyOffline(url, fileName);
    else
        failed = true;
    if (failed) {
        Log->Add(">Download.Error", 2);
        return -1;
    }
    Log->Add(">Done", 2);
    return 0;
}

void Mdownload::CopyOffline(const std::string& url, const std::string& fileName) const {
    std::string hostKey = url;
    TrimWebAddress(hostKey);
    if (!IsPlainFileName(hostKey)) return;
    // Offline copies are only ever written; one that cannot be made (no offline
    // folder, a full disk) is no failure. The folder is never created here.
    try {
        CopyWholeFile(fileName, OfflineFolder + hostKey + ".htm");
    } catch (const Exception&) {
    }
}

int Mdownload::DownloadToTemp(const std::string& url) {
    return Download(url, TempHtmlFile);
}

namespace {

// Given no class name, LoadObjectIni reads no file (the store comes back
// empty) and SaveForAndFree writes none (it only frees the store).
constexpr const char* kNoFile = nullptr;

}  // namespace

// "Mdownload.ini" is read, and nothing of it is kept.
void Mdownload::Load() {
    Log->Add(">Download.Load", 2);
    Mini::SaveForAndFree(LoadObjectIni(ClassName), kNoFile);
}

// "Mdownload.ini" is written empty.
void Mdownload::Save() {
    Log->Add(">Download.Save", 2);
    Mini::SaveForAndFree(LoadObjectIni(kNoFile), ClassName);
}
