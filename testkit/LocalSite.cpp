/*
 * Serves set answers over HTTP or HTTPS from an httplib server on a thread of its own. Setters
 * fill replies_ and held_ under mutex_. A pre-routing hook records every request's target and
 * client port, and the catch-all GET handler looks the answer up by target, then by path, then in
 * the served folder. Held and delayed answers wait on waking_, which both Release and the
 * destructor notify. The destructor sets stopped_ before stopping the server, so no handler keeps
 * the server thread from ending.
 */
#include "LocalSite.h"

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

namespace {

// Only the suffix after the last dot counts, case-sensitively: "a.tar.gz" gives ".gz" and falls to
// octet-stream, and so does "/x.d/file", whose suffix is ".d/file".
std::string ContentTypeOf(const std::string& path) {
    const auto dot = path.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : path.substr(dot);
    if (extension == ".htm" || extension == ".html") return "text/html";
    if (extension == ".ini" || extension == ".txt") return "text/plain";
    return "application/octet-stream";
}

// A decoded request path that stays inside the served folder: no ".." part.
bool StaysInside(const std::string& path) {
    // Wrapping the path in slashes lets a leading or trailing ".." match too: "../a" becomes
    // "/../a/" and is refused, while "a..b" is kept.
    return ("/" + path + "/").find("/../") == std::string::npos;
}

}  // namespace

LocalSite::LocalSite(std::chrono::seconds keepAlive)
    : server_(std::make_unique<httplib::Server>()), scheme_("http") {
    Start(keepAlive);
}

LocalSite::LocalSite(const std::string& certificateFile, const std::string& keyFile)
    : server_(std::make_unique<httplib::SSLServer>(certificateFile.c_str(), keyFile.c_str())),
      scheme_("https") {
    // Throws before Start, so no thread is started for a server that could not load its
    // certificate or key.
    if (!server_->is_valid()) throw std::runtime_error("LocalSite: cannot load " + certificateFile);
    Start(kKeepAlive);
}

void LocalSite::Start(std::chrono::seconds keepAlive) {
    // Keeps a client's connection open for as many requests as it sends, so
    // that connection reuse can be seen and measured. An idle connection is
    // closed after the keep-alive time, and holds up the site's stop that long.
    server_->set_keep_alive_max_count(1000000);
    server_->set_keep_alive_timeout(keepAlive.count());
    server_->set_tcp_nodelay(true);
    // Returning Unhandled lets routing go on to the GET handler, so every request is recorded,
    // including those that end in 404.
    server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        std::lock_guard lock(mutex_);
        received_.push_back({request.target, request.remote_port});
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // ".*" matches every path, so Respond sees every GET request.
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Respond(request, response);
    });

    // The system picks a free port on loopback; a result not above zero is taken as failure.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("LocalSite: cannot listen on 127.0.0.1");
    // listen_after_bind blocks on this thread until stop() is called.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // The socket already listens; stop() only takes effect once the server runs.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalSite::~LocalSite() {
    {
        std::lock_guard lock(mutex_);
        // stopped_ is set under the lock, so a handler between testing its wait predicate and
        // starting to wait cannot miss the notify that follows.
        stopped_ = true;
    }
    waking_.notify_all();
    // Waiting handlers are woken first, so they finish and stop() and join() can return.
    server_->stop();
    thread_.join();
}

std::string LocalSite::BaseUrl() const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + "/";
}

std::string LocalSite::Url(const std::string& path) const {
    // BaseUrl already ends with "/", so one leading slash is dropped: Url("a.htm") and
    // Url("/a.htm") give the same URL.
    return BaseUrl() + (path.starts_with('/') ? path.substr(1) : path);
}

// A later Set on the same path replaces both its answer and its held state.
void LocalSite::Set(const std::string& path, Reply reply, bool held) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
    if (held)
        held_.insert(path);
    else
        held_.erase(path);
}

void LocalSite::ServeFolder(const std::string& folder) {
    std::lock_guard lock(mutex_);
    folder_ = folder;
}

void LocalSite::Serve(const std::string& path, const std::string& body,
                      const std::string& contentType) {
    Reply reply;
    reply.body = body;
    reply.contentType = contentType;
    Set(path, std::move(reply));
}

void LocalSite::Answer(const std::string& path, int status, const std::string& body) {
    Reply reply;
    reply.status = status;
    reply.body = body;
    Set(path, std::move(reply));
}

void LocalSite::RequireLogin(const std::string& path, const std::string& body) {
    Reply reply;
    reply.status = 401;
    reply.body = body;
    reply.login = true;
    Set(path, std::move(reply));
}

void LocalSite::Redirect(const std::string& path, const std::string& location, int status) {
    Reply reply;
    reply.status = status;
    reply.location = location;
    Set(path, std::move(reply));
}

void LocalSite::Slow(const std::string& path, std::chrono::milliseconds delay,
                     const std::string& body) {
    Reply reply;
    reply.body = body;
    reply.delay = delay;
    Set(path, std::move(reply));
}

void LocalSite::Hold(const std::string& path, const std::string& body) {
    Reply reply;
    reply.body = body;
    Set(path, std::move(reply), true);
}

void LocalSite::Release(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        held_.erase(path);
    }
    waking_.notify_all();
}

void LocalSite::CutShort(const std::string& path, const std::string& bodySent,
                         std::size_t declaredLength) {
    Reply reply;
    reply.body = bodySent;
    reply.declaredLength = declaredLength;
    Set(path, std::move(reply));
}

void LocalSite::Endless(const std::string& path, std::chrono::milliseconds pause) {
    Reply reply;
    reply.endless = true;
    reply.delay = pause;  // between blocks, not before the answer
    Set(path, std::move(reply));
}

std::vector<std::string> LocalSite::Requests() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> targets;
    // Copied under the lock, so the caller gets a snapshot while the server thread keeps
    // appending.
    for (const auto& request : received_) targets.push_back(request.target);
    return targets;
}

std::size_t LocalSite::Connections() const {
    // Requests on one connection share its client port; connections open at
    // the same time never do, and a closed one's port is not handed out again
    // while the test runs.
    std::lock_guard lock(mutex_);
    std::set<int> ports;
    for (const auto& request : received_) ports.insert(request.clientPort);
    return ports.size();
}

void LocalSite::Respond(const httplib::Request& request, httplib::Response& response) {
    Reply reply;
    std::string folder;
    {
        std::unique_lock lock(mutex_);
        // The exact target with its query is tried first, so "/member.php?id=7" can have its own
        // answer while "/member.php" covers every other query.
        auto found = replies_.find(request.target);
        if (found == replies_.end()) found = replies_.find(request.path);
        if (found == replies_.end()) {
            folder = folder_;
            // The folder is copied and the lock released before the disk is read, so reading a
            // file blocks neither setters nor other handlers.
            lock.unlock();
            if (folder.empty() || !RespondFromFolder(folder + request.path, response))
                response.status = 404;
            return;
        }
        // The answer is copied before waiting, so a Set during the wait does not change what this
        // request gets.
        reply = found->second;
        const std::string path = found->first;
        waking_.wait(lock, [&] { return stopped_ || !held_.contains(path); });
        // The wait ends early only when the site stops; an endless answer uses delay as the pause
        // between blocks instead.
        if (reply.delay.count() > 0 && !reply.endless)
            waking_.wait_for(lock, reply.delay, [this] { return stopped_; });
    }

    if (reply.endless) {
        RespondEndless(reply, response);
    } else if (!reply.location.empty()) {
        response.set_redirect(reply.location, reply.status);
    } else if (reply.declaredLength) {
        // The declared length goes out as the content length while only body is written; returning
        // false ends the answer, so declaring 100 bytes with 10 sent leaves the client 90 short.
        response.set_content_provider(
            *reply.declaredLength, reply.contentType,
            [body = reply.body](std::size_t, std::size_t, httplib::DataSink& sink) {
                sink.write(body.data(), body.size());
                return false;  // the rest never comes: the server closes the connection
            });
    } else {
        response.status = reply.status;
        response.set_content(reply.body, reply.contentType);
        // Only a RequireLogin answer adds the Basic challenge; any other answer goes out without
        // it.
        if (reply.login) response.set_header("WWW-Authenticate", "Basic realm=\"LocalSite\"");
    }
}

void LocalSite::RespondEndless(const Reply& reply, httplib::Response& response) {
    response.set_chunked_content_provider(
        reply.contentType, [this, pause = reply.delay, block = std::string(kEndlessBlock, 'x')](
                               std::size_t, httplib::DataSink& sink) {
            // A write that fails is the client gone; false ends the answer.
            if (!sink.write(block.data(), block.size())) return false;
            // The pause waits on waking_, so destruction cuts it short, and returning !stopped_
            // ends the stream once the site stops.
            std::unique_lock lock(mutex_);
            if (pause.count() > 0) waking_.wait_for(lock, pause, [this] { return stopped_; });
            return !stopped_;
        });
}

bool LocalSite::RespondFromFolder(const std::string& path, httplib::Response& response) {
    // The check is made on the folder joined with the decoded request path, so an encoded ".." is
    // refused as well.
    if (!StaysInside(path) || !std::filesystem::is_regular_file(path)) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    response.set_content(
        std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()),
        ContentTypeOf(path));
    return true;
}
