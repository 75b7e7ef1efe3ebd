// velkaro-sample-site: a small copy of the link-sharing site on 127.0.0.1, so
// that the reader can be tried and shown on a machine without the real site.
//
//   velkaro-sample-site FOLDER [PORT]
//
// Serves the pages of FOLDER (tests/fixtures/sample-site) on 127.0.0.1, on
// PORT or on a free port, writes its address ("http://127.0.0.1:PORT/") as the
// first line on standard output, and serves until it is ended. A request's
// path and query name a file of the folder: "/links/recent/all/1" is
// "links/recent/all/1.html", "/users/mina/links/submitted?page=1" is
// "users/mina/links/submitted/page-1.html"; a path that names no file gets the
// nearest "_default.html" of its folder or a folder above it (an empty listing,
// a member without links, the story page); anything else is 404.
#include <httplib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ContentType(const fs::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".html") return "text/html; charset=utf-8";
    if (extension == ".css") return "text/css";
    return "text/plain";
}

bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The file that answers Path and Query; empty when none does.
fs::path FileFor(const fs::path& folder, const std::string& path, const std::string& query) {
    std::string name =
        path.substr(path.find_first_not_of('/') == std::string::npos ? path.size()
                                                                     : path.find_first_not_of('/'));
    if (!query.empty()) {
        std::string part = query;
        for (char& c : part)
            if (c == '=')
                c = '-';
            else if (c == '&')
                c = '_';
        name += "/" + part;
    }
    const fs::path relative = fs::path(name).lexically_normal();
    // Nothing outside the folder, and no hidden files.
    for (const fs::path& segment : relative)
        if (segment == ".." || segment.string().starts_with(".")) return {};
    if (relative.empty() || relative == ".")
        return IsFile(folder / "index.html") ? folder / "index.html" : fs::path();
    for (const fs::path& candidate : {folder / relative, folder / (relative.string() + ".html"),
                                      folder / relative / "index.html"})
        if (IsFile(candidate)) return candidate;
    for (fs::path up = relative.parent_path();; up = up.parent_path()) {
        const fs::path fallback = folder / up / "_default.html";
        if (IsFile(fallback)) return fallback;
        if (up.empty()) return {};
    }
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FOLDER [PORT]\n", argv[0]);
        return 2;
    }
    const fs::path folder = fs::absolute(argv[1]);
    if (!fs::is_directory(folder)) {
        std::fprintf(stderr, "%s: no folder %s\n", argv[0], folder.c_str());
        return 2;
    }
    httplib::Server server;
    server.Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
        std::string query;
        for (const auto& [key, value] : request.params)
            query += (query.empty() ? "" : "&") + key + "=" + value;
        const fs::path file = FileFor(folder, request.path, query);
        if (file.empty()) {
            response.status = 404;
            response.set_content("Not found", "text/plain");
            return;
        }
        response.set_content(ReadFile(file), ContentType(file));
    });
    const int port =
        argc == 3 ? (server.bind_to_port("127.0.0.1", std::stoi(argv[2])) ? std::stoi(argv[2]) : -1)
                  : server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        std::fprintf(stderr, "%s: cannot listen on 127.0.0.1\n", argv[0]);
        return 1;
    }
    std::printf("http://127.0.0.1:%d/\n", port);
    std::fflush(stdout);
    return server.listen_after_bind() ? 0 : 1;
}
