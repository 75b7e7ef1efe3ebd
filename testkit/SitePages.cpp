#include "SitePages.h"

std::string SitePage(const std::string& title, const std::string& items) {
    return "<!DOCTYPE html>\n<html lang=\"fa\" dir=\"rtl\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<title>Quandelor - " +
           title + "</title>\n</head>\n<body>\n<div id=\"links\">\n" + items +
           "</div>\n</body>\n</html>\n";
}

std::string PermalinkPath(int id) {
    return "/permlink/2009/4/" + std::to_string(1 + id % 28) + "/" + std::to_string(id);
}

std::string SiteDigits(int n) {
    static const char* const kDigits[] = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"};
    std::string text;
    for (char c : std::to_string(n)) text += kDigits[c - '0'];
    return text;
}

std::string ListingItemHtml(const ListingItem& item) {
    const std::string n = std::to_string(item.id);
    std::string html;
    html += "<div class=\"link-item\">\n\t<ul class=\"link-votes\">\n";
    html += "\t\t<li class=\"votes\" id=\"link" + n + "\">\n";
    html += "\t\t\t<a class=\"vote-up\" href=\"/links/vote/" + n + "\" title=\"vote\">+</a>\n";
    html += SiteDigits(item.votes) + "\n\t\t</li>\n\t</ul>\n\t<div class=\"link-body\">\n";
    html += "\t\t<h3 class=\"link-title\">\n";
    html += "\t\t\t<a href=\"/links/out/" + n +
            "\" rel=\"nofollow\" target=\"_blank\" data-href=\"http://" + item.site + "/story/" +
            n + ".html\">\n";
    html +=
        "\t\t\t\t<em class=\"title-text\">\n\t\t\t\tA story worth reading, number " + n + "</em>\n";
    html += "\t\t\t</a></h3><div class=\"link-meta\"><span class=\"icon-eye\"></span>" +
            SiteDigits(item.hits) + " visits</span>\n";
    html += "\t\t\t<div class=\"link-icons\">\n\t\t\t\t<span class=\"icon-row\">\n";
    if (!item.language.empty())
        html += "\t\t\t\t<span><img alt=\"Language: " + item.language +
                "\" src=\"/static/icons/lang_" + item.language + ".png?v=3\" /></span>\n";
    if (!item.media.empty())
        html += "\t\t\t\t<span><img alt=\"Media: " + item.media + "\" src=\"/static/icons/type_" +
                item.media + ".png?v=3\" /></span>\n";
    html += "\t\t\t\t</span>\n\t\t\t</div>\n\t\t</div>\n\t\t<p class=\"link-des\">\n";
    html += "\t\t\tWhat the story is about, told in a sentence or two for the reader.<br/>\n";
    html += "\t\t</p>\n\t\t<div class=\"link-footer\">\n\t\t\t<span class=\"user\">\n";
    html += "\t\t\t\tsubmitted by\n\t\t\t\t<a href=\"/members/view/" + item.member + "\">" +
            item.member + "</a>\n";
    html += "\t\t\t\t<a href=\"/links/popular/recent/" + item.category + "\">" + item.category +
            "</a>\n\t\t\t</span>\n";
    html += "\t\t\t<span class=\"permlink\">\n\t\t\t\t<a href=\"" + PermalinkPath(item.id) +
            "\">permalink</a>\n";
    html += "\t\t\t</span>\n\t\t</div>\n\t</div>\n</div>\n";
    return html;
}

std::string MemberItemHtml(const MemberPageItem& item) {
    const std::string n = std::to_string(item.id);
    return "<div class=\"link-item\">\n\t<h3 class=\"link-title\"><a href=\"/links/out/" + n +
           "\" rel=\"nofollow\" target=\"_blank\">" + item.title +
           "</a></h3>\n\t<div class=\"link-meta\"><span class=\"votes\">" + SiteDigits(item.votes) +
           "</span> <span class=\"hits\">" + SiteDigits(item.hits) +
           " visits</span></div>\n\t<div class=\"link-footer\">\n\t\t<span "
           "class=\"user\">submitted by <a href=\"/members/view/" +
           item.member + "\">" + item.member +
           "</a></span>\n\t\t<span class=\"permlink\"><a href=\"" + PermalinkPath(item.id) +
           "\">permalink</a></span>\n\t</div>\n</div>\n";
}
