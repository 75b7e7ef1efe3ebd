#include "UrlDownload.h"

#include <curl/curl.h>

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "AtomicFile.h"
#include "Errors.h"

namespace {

// libcurl's process-wide set-up, done once by whichever downloader comes first.
// It is never undone: downloaders may live until the very end of the program.
bool TransferLibraryReady() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

struct Transfer {
    AtomicFileWriter& file;
    std::uint64_t sizeLimit;
    std::uint64_t received = 0;
    std::string writeError;
};

// libcurl is C: an exception must not pass through it. A write that fails is
// remembered and answered with 0, which makes libcurl stop the transfer. So is
// a body that grows past the limit, which a server need not announce.
size_t WriteBody(char* data, size_t size, size_t count, void* context) {
    auto* transfer = static_cast<Transfer*>(context);
    const size_t bytes = size * count;
    transfer->received += bytes;
    if (transfer->received > transfer->sizeLimit) {
        transfer->writeError =
            "the page is larger than " + std::to_string(transfer->sizeLimit) + " bytes";
        return 0;
    }
    try {
        transfer->file.Write({data, bytes});
    } catch (const std::exception& error) {
        transfer->writeError = error.what();
        return 0;
    }
    return bytes;
}

// Takes the easy handle back from the multi handle and clears what pointed
// into the download's own stack frame, however the download ends.
class TransferScope {
public:
    TransferScope(CURLM* multi, CURL* easy) : multi_(multi), easy_(easy) {}
    ~TransferScope() {
        curl_multi_remove_handle(multi_, easy_);
        curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, nullptr);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, nullptr);
    }
    TransferScope(const TransferScope&) = delete;
    TransferScope& operator=(const TransferScope&) = delete;

private:
    CURLM* multi_;
    CURL* easy_;
};

}  // namespace

UrlDownloader::UrlDownloader()
    : handle_(TransferLibraryReady() ? curl_easy_init() : nullptr),
      multi_(handle_ ? curl_multi_init() : nullptr) {
    if (!handle_ || !multi_) return;  // every download then fails with the usual error
    CURL* curl = handle_;
    // Nothing but web pages: no file://, no other scheme, also not by a redirect.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Time-outs by signal are unsafe in a program with threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Velkaro/" VELKARO_VERSION);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    SetConnectTimeout(kDefaultConnectTimeout);
    SetTransferTimeout(kDefaultTransferTimeout);
}

UrlDownloader::~UrlDownloader() {
    if (multi_) curl_multi_cleanup(multi_);
    if (handle_) curl_easy_cleanup(handle_);
}

void UrlDownloader::SetConnectTimeout(std::chrono::milliseconds timeout) {
    if (handle_)
        curl_easy_setopt(handle_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
}

void UrlDownloader::SetTransferTimeout(std::chrono::milliseconds timeout) {
    if (handle_) curl_easy_setopt(handle_, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
}

void UrlDownloader::SetSizeLimit(std::uint64_t bytes) {
    sizeLimit_ = bytes;
}

void UrlDownloader::SetWaitHandler(std::function<void()> handler) {
    waitHandler_ = std::move(handler);
}

void UrlDownloader::Fail(const std::string& url, const std::string& detail) {
    errorDetail_ = detail;
    throw EDownloadError("Error downloading URL: " + url);
}

void UrlDownloader::Download(const std::string& url, const std::string& fileName,
                             Durability durability) {
    errorDetail_.clear();
    if (!handle_ || !multi_) Fail(url, "the transfer library could not be started");
    // libcurl takes the address up to its first NUL byte: it would fetch
    // another address than the one asked for.
    if (url.find('\0') != std::string::npos) Fail(url, "the address holds a NUL byte");

    std::optional<AtomicFileWriter> file;
    try {
        file.emplace(fileName, durability);
    } catch (const EInOutError& error) {
        Fail(url, error.Message());
    }

    Transfer transfer{*file, sizeLimit_, 0, {}};
    char curlError[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(handle_, CURLOPT_URL, url.c_str());
    // A body announced larger than the limit is refused before it comes.
    curl_easy_setopt(handle_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sizeLimit_));
    curl_easy_setopt(handle_, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle_, CURLOPT_ERRORBUFFER, curlError);
    const auto result = static_cast<CURLcode>(Perform());

    if (result != CURLE_OK) {
        if (!transfer.writeError.empty()) Fail(url, transfer.writeError);
        Fail(url, curlError[0] ? curlError : curl_easy_strerror(result));
    }
    // An error answer's body is a page about the error, not the page asked for.
    long status = 0;
    curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400) Fail(url, "HTTP status " + std::to_string(status));

    try {
        file->Commit();
    } catch (const EInOutError& error) {
        Fail(url, error.Message());
    }
}

// The transfer runs in short rounds rather than in one blocking call, so that
// the wait handler gets its turn between them however long the server takes.
int UrlDownloader::Perform() {
    CURLM* multi = multi_;
    CURL* easy = handle_;
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) return CURLE_FAILED_INIT;
    const TransferScope scope(multi, easy);
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) return CURLE_FAILED_INIT;
        if (running == 0) break;
        if (waitHandler_) waitHandler_();
        curl_multi_poll(multi, nullptr, 0, static_cast<int>(kWaitTick.count()), nullptr);
    }
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
            return message->data.result;
    return CURLE_FAILED_INIT;
}
