#include "Udownload.h"

#include <filesystem>

#include "UIni.h"
#include "ULog.h"
#include "Utools.h"
#include "platform/Errors.h"
#include "platform/ProgramFolder.h"
#include "platform/UrlDownload.h"

namespace {

// The host key comes from an address that outside input controls: only a plain
// file name may name the copy, so the copy never lands outside its folder.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

}  // namespace

Mdownload::Mdownload() : action_(std::make_unique<UrlDownloader>()) { Reset(); }

Mdownload::~Mdownload() = default;

void Mdownload::Reset() { OfflineFolder = ProgramFolder() + "offline/"; }

int Mdownload::Download(const std::string& url, const std::string& fileName) {
    Log->AddFmt(">Download: %s", {url}, 2);
    bool failed = false;
    try {
        action_->Download(url, fileName);
    } catch (const Exception& error) {
        Log->AddFmt(">%s", {error.Message()}, 2);
        failed = true;
    }
    std::error_code error;
    if (std::filesystem::exists(fileName, error))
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
    // Offline copies are only ever written; one that cannot be made is no failure.
    std::error_code error;
    std::filesystem::copy_file(fileName, OfflineFolder + hostKey + ".htm",
                               std::filesystem::copy_options::overwrite_existing, error);
}

int Mdownload::DownloadToTemp(const std::string& url) { return Download(url, TempHtmlFile); }

void Mdownload::Load() {
    Log->Add(">Download.Load", 2);
    Mini::SaveForAndFree(LoadObjectIni(ClassName), nullptr);
}

void Mdownload::Save() {
    Log->Add(">Download.Save", 2);
    Mini::SaveForAndFree(LoadObjectIni(nullptr), ClassName);
}
