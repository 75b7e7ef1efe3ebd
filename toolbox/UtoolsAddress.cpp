// The web-address tools of Utools.
#include <optional>

#include "ULarvidData.h"
#include "ULog.h"
#include "Utools.h"
#include "WebHosts.h"
#include "platform/AsciiCase.h"

namespace {

constexpr std::string_view kMailto = "mailto:";
constexpr std::string_view kHttp = "http://";
constexpr std::string_view kHttps = "https://";
constexpr std::string_view kWww = "www.";
constexpr std::string_view kBlogOnBareDomain = "/posts/?weblog=";

// What follows a host name on the first blog host's bare domain. Only the end
// of the address, a port, a path, a query or a fragment does:
// "weblogly.community.org" or "weblogly.com.example.org" are other sites and
// keep their own keys.
bool EndsHost(std::string_view rest) {
    return rest.empty() || rest.front() == ':' || rest.front() == '/' || rest.front() == '?' ||
           rest.front() == '#';
}

// What follows the first blog host's bare domain, in its home form or else its
// other form; nothing when the address lies elsewhere.
std::optional<std::string_view> AfterBareBlogDomain(std::string_view address) {
    for (std::string_view form : {FirstBlogHome, FirstBlogOther})
        if (address.starts_with(form) && EndsHost(address.substr(form.size())))
            return address.substr(form.size());
    return std::nullopt;
}

// On the first blog host's bare domain the address becomes the blog's name
// when it names one, else the home form.
void TrimBareBlogDomain(std::string& address) {
    const std::optional<std::string_view> rest = AfterBareBlogDomain(address);
    if (!rest) return;
    if (rest->starts_with(kBlogOnBareDomain)) {
        const std::string_view blog = rest->substr(kBlogOnBareDomain.size());
        const std::size_t ampersand = blog.find('&');
        if (ampersand == std::string_view::npos) Log->AddFmt("TrimWebAddress: %s", {*rest}, 2);
        address = std::string(blog.substr(0, ampersand));
    } else {
        Log->AddFmt("TrimWebAddress: %s", {*rest}, 2);
        address = FirstBlogHome;
    }
}

// A blog sub-domain under a blog host's other form moves to its home form.
void BringToHomeForm(std::string& address, std::string_view other, std::string_view home) {
    if (address.size() > other.size() + 1 && address.ends_with(other) &&
        address[address.size() - other.size() - 1] == '.')
        address.replace(address.size() - other.size(), other.size(), home);
}

// A picture server "<server>.<image host>.<tld>" becomes the image host's own
// domain; anything with fewer or more labels in front of the name stays.
void TrimImageServer(std::string& address) {
    const std::size_t firstDot = address.find('.');
    if (firstDot == std::string::npos) return;
    const std::size_t secondDot = address.find('.', firstDot + 1);
    if (secondDot == std::string::npos) return;
    if (std::string_view(address).substr(firstDot + 1, secondDot - firstDot - 1) == ImageHostName)
        address.erase(0, firstDot + 1);
}

}  // namespace

int TrimWebAddress(std::string& address) {
    Log->AddFmt("%s", {address}, 2);
    if (address.empty()) return InvalidAddress;

    RemoveBlanks(address);
    LowerCaseInPlace(address);
    // Only the feed server's redirections need the cleaned address; the copy
    // reuses one buffer, as every address goes through here.
    thread_local std::string cleaned;
    cleaned = address;

    if (address.starts_with(kMailto)) {
        address = CleanMailto(std::string_view(address).substr(kMailto.size()));
        Log->AddFmt(">%s", {address}, 2);
        return MailAddress;
    }
    if (address.starts_with(kHttps)) address.replace(0, kHttps.size(), kHttp);
    if (!address.starts_with(kHttp)) {
        DebugList->Add(">Unknown url: " + address);
        return InvalidAddress;
    }

    address.erase(0, kHttp.size());
    if (address.starts_with(kWww)) address.erase(0, kWww.size());
    TrimBareBlogDomain(address);
    if (const std::size_t slash = address.find('/'); slash != std::string::npos)
        address.resize(slash);
    BringToHomeForm(address, FirstBlogOther, FirstBlogHome);
    BringToHomeForm(address, SecondBlogOther, SecondBlogHome);
    UrlSubstitutes->Lookup(address);
    TrimImageServer(address);
    Log->AddFmt(">%s", {address}, 2);

    if (address == FeedServerHost) {
        std::string redirected = cleaned;
        if (FeedRedirects->LookupPrefix(redirected))
            address = std::move(redirected);
        else if (cleaned.find("~r") != std::string::npos)
            DebugList->Add("Feedburner Failure at " + cleaned);
    }
    return WebAddress;
}

namespace {

// The path of a site address after its host, without the leading "/": "x/" for
// "http://s.example/x/"; empty when the address has no path or no scheme.
std::string_view SitePath(std::string_view siteAddress) {
    const std::size_t scheme = siteAddress.find("://");
    if (scheme == std::string_view::npos) return {};
    const std::size_t slash = siteAddress.find('/', scheme + 3);
    return slash == std::string_view::npos ? std::string_view{} : siteAddress.substr(slash + 1);
}

// Takes the path of Site off the front of Path, ignoring the case of A to Z;
// false when Site has no path or Path does not begin with it.
bool DropSitePath(std::string_view& path, std::string_view site) {
    const std::string_view sitePath = SitePath(site);
    if (sitePath.empty() || path.size() < sitePath.size() ||
        !SameTextFolded(path.substr(0, sitePath.size()), sitePath))
        return false;
    path.remove_prefix(sitePath.size());
    return true;
}

// What follows "http://" or "https://" at the start of Address, letter case
// ignored; nothing for an address of another scheme or of none.
std::optional<std::string_view> AfterWebScheme(std::string_view address) {
    for (std::string_view scheme : {kHttp, kHttps})
        if (address.size() >= scheme.size() &&
            SameTextFolded(address.substr(0, scheme.size()), scheme))
            return address.substr(scheme.size());
    return std::nullopt;
}

}  // namespace

bool RebaseAddress(const std::string& base, std::string& address, std::string_view from) {
    const std::string lower = LowerCase(address);
    const std::optional<std::string_view> rest = AfterWebScheme(lower);
    if (!rest) {
        Log->AddFmt("MVelkaro.setaddress(): Problem changing %s to %s!", {address, base}, 1);
        return false;
    }
    // The site's own path belongs to the site address, not to the link: left in
    // the link's path it would follow the new address's path a second time,
    // whatever scheme or host the link was stored under.
    const std::string afterHost = CopyTillEndS(*rest, "/");
    std::string_view path = afterHost;
    if (!DropSitePath(path, from.empty() ? std::string_view(base) : from)) DropSitePath(path, base);
    address = base;
    address += path;
    return true;
}

bool IsSiteAddress(std::string_view address) {
    const std::optional<std::string_view> host = AfterWebScheme(address);
    return host && !host->empty() && host->front() != '/';
}

std::string CleanMailto(std::string_view text) {
    text = text.substr(0, text.find('?'));
    if (text.find('@') == std::string_view::npos) return {};
    return std::string(text);
}
