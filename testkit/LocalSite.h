#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

// A real web site on 127.0.0.1, on a free port, for tests and benchmarks. It
// serves from its own threads from construction until destruction.
//
// A request is answered by the first of: the answer set for its path with its
// query ("/member.php?id=7"), the answer set for its path alone, a file of the
// served folder, status 404. Answers may be set or replaced at any time.
//
// Destroy the clients of a site before the site (declare the site first): a
// connection a client keeps open holds up the site's end for the keep-alive
// time, kKeepAlive unless the site is given another.
class LocalSite {
public:
    static constexpr std::chrono::seconds kKeepAlive{2};

    // An idle connection is closed after KeepAlive.
    explicit LocalSite(std::chrono::seconds keepAlive = kKeepAlive);
    // An https site with the given certificate and key (PEM files).
    LocalSite(const std::string& certificateFile, const std::string& keyFile);
    ~LocalSite();
    LocalSite(const LocalSite&) = delete;
    LocalSite& operator=(const LocalSite&) = delete;

    int Port() const { return port_; }
    std::string BaseUrl() const;                     // "http://127.0.0.1:<port>/"
    std::string Url(const std::string& path) const;  // Url("/a.htm"): BaseUrl() + "a.htm"

    // Files under Folder answer the paths below "/" that no answer names.
    void ServeFolder(const std::string& folder);
    // Path answers 200 with Body.
    void Serve(const std::string& path, const std::string& body,
               const std::string& contentType = "text/html");
    // Path answers Status with Body.
    void Answer(const std::string& path, int status, const std::string& body = "");
    // Path asks for a user name and password (HTTP Basic) and answers 401 with
    // Body to every request, whatever credentials come with it.
    void RequireLogin(const std::string& path, const std::string& body);
    // Path redirects to Location (absolute, or relative to the site).
    void Redirect(const std::string& path, const std::string& location, int status = 302);
    // Path answers 200 with Body after Delay; a site being destroyed stops waiting.
    void Slow(const std::string& path, std::chrono::milliseconds delay,
              const std::string& body = "");
    // Path answers 200 with Body only once the test lets it (Release), or the
    // site is being destroyed: a test that waits for something to happen while
    // a client waits for the page holds the page until it has seen it happen.
    void Hold(const std::string& path, const std::string& body = "");
    // The held Path answers: the requests waiting for it now, later ones at once.
    void Release(const std::string& path);
    // Path declares DeclaredLength bytes, sends only BodySent, and closes the connection.
    void CutShort(const std::string& path, const std::string& bodySent, std::size_t declaredLength);
    // Path answers 200 with a body that never ends: blocks of kEndlessBlock bytes,
    // sent in chunks without a declared length, Pause apart, until the client
    // hangs up or the site is destroyed.
    static constexpr std::size_t kEndlessBlock = 64 * 1024;
    void Endless(const std::string& path,
                 std::chrono::milliseconds pause = std::chrono::milliseconds(0));

    // The requests received, oldest first: path and query as sent ("/member.php?id=7").
    std::vector<std::string> Requests() const;
    // How many connections those requests came on.
    std::size_t Connections() const;

private:
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "text/html";
        std::string location;
        bool login = false;
        std::chrono::milliseconds delay{0};
        std::optional<std::size_t> declaredLength;
        bool endless = false;
    };
    struct Received {
        std::string target;
        int clientPort;
    };

    void Start(std::chrono::seconds keepAlive);
    // Replies to Path with Reply from now on; Held: only once released.
    void Set(const std::string& path, Reply reply, bool held = false);
    void Respond(const httplib::Request& request, httplib::Response& response);
    bool RespondFromFolder(const std::string& path, httplib::Response& response);
    void RespondEndless(const Reply& reply, httplib::Response& response);

    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    int port_ = 0;
    std::thread thread_;

    mutable std::mutex mutex_;
    std::condition_variable waking_;  // the site's end, or a release
    bool stopped_ = false;
    std::map<std::string, Reply> replies_;
    std::set<std::string> held_;  // paths of replies_ that wait for Release
    std::string folder_;
    std::vector<Received> received_;
};
