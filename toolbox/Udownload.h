#pragma once

#include <memory>
#include <string>

class UrlDownloader;

// Fetches pages through the URL download service into local files, and keeps
// an offline copy of each fetched page in the "offline" folder beside the
// program, one file per host key.
class Mdownload {
public:
    // The downloader's own settings file is named after its class.
    static constexpr const char* ClassName = "Mdownload";

    Mdownload();
    virtual ~Mdownload();
    Mdownload(const Mdownload&) = delete;
    Mdownload& operator=(const Mdownload&) = delete;

    // OfflineFolder := the program's folder + "offline/".
    void Reset();
    // Fetches Url into FileName (created or replaced): 0 on success, -1 on any
    // failure, which is logged and never raised.
    int Download(const std::string& url, const std::string& fileName);
    // Download into the scratch file TempHtmlFile.
    int DownloadToTemp(const std::string& url);
    // Reads "Mdownload.ini" and keeps nothing of it; Save writes it empty.
    void Load();
    void Save();

    // The download service, for settings such as its time-outs.
    UrlDownloader& Action() { return *action_; }

    std::string OfflineFolder;

private:
    void CopyOffline(const std::string& url, const std::string& fileName) const;

    std::unique_ptr<UrlDownloader> action_;
};
