#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "AtomicFile.h"

// Fetches web addresses into files, synchronously on the calling thread.
// One downloader keeps one transfer handle for all its downloads, so the
// connection to a host stays open from one download to the next.
//
// Only http and https are fetched, also when a server redirects (at most 10
// redirects); https certificates are verified. A download fails when the host
// cannot be reached, a time-out passes, the server answers with status 400 or
// above, the body arrives cut short or grows past the size limit, or the file
// cannot be written. The body
// is written beside the target file and renamed over it only when all of it
// arrived, so a failed download leaves an earlier target file as it was.
// Every failure raises EDownloadError, "Error downloading URL: %s" with the
// address; what went wrong is kept in ErrorDetail for diagnostics.
class UrlDownloader {
public:
    static constexpr std::chrono::milliseconds kDefaultConnectTimeout{15000};
    static constexpr std::chrono::milliseconds kDefaultTransferTimeout{60000};
    // The site's pages are well under 1 MB. A body that never ends would
    // otherwise fill the disk within the time-out.
    static constexpr std::uint64_t kDefaultSizeLimit = 64ull * 1024 * 1024;

    UrlDownloader();
    ~UrlDownloader();
    UrlDownloader(const UrlDownloader&) = delete;
    UrlDownloader& operator=(const UrlDownloader&) = delete;

    // Fetches Url into FileName (created, or replaced when it exists). Only a
    // scratch file may be written without waiting for the disk.
    void Download(const std::string& url, const std::string& fileName,
                  Durability durability = Durability::Synced);

    // Time allowed to open a connection, and for a whole download.
    void SetConnectTimeout(std::chrono::milliseconds timeout);
    void SetTransferTimeout(std::chrono::milliseconds timeout);
    // The largest body, in bytes, that a download may have.
    void SetSizeLimit(std::uint64_t bytes);
    // Called on the downloading thread again and again while a download runs,
    // also while it only waits for the server (every kWaitTick at the latest),
    // so that the caller can keep its windows alive. An error raised by the
    // handler ends the download and passes to the caller of Download as it is.
    // None by default.
    static constexpr std::chrono::milliseconds kWaitTick{100};
    void SetWaitHandler(std::function<void()> handler);

    // Why the last download failed (empty after a success).
    const std::string& ErrorDetail() const { return errorDetail_; }

private:
    [[noreturn]] void Fail(const std::string& url, const std::string& detail);
    // Runs the transfer set up on the easy handle to its end.
    int Perform();

    void* handle_;  // libcurl's easy handle
    void* multi_;   // libcurl's multi handle: drives the transfer, keeps the connections
    std::uint64_t sizeLimit_ = kDefaultSizeLimit;
    std::function<void()> waitHandler_;
    std::string errorDetail_;
};
