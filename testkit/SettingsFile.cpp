/*
 * Builds the text of the program's settings file for tests, in the order the program writes it: a
 * quandelor section with the address, a users section listing each member's ID, one section per
 * member, then the sites section. Every line ends in "\r\n" and every section is followed by a
 * blank line.
 */
#include "SettingsFile.h"

#include <cstddef>

#include "platform/AsciiCase.h"

namespace {

// A text list as the settings store keeps it: the count, then the items.
std::string List(const std::string& key, const std::vector<std::string>& items) {
    // Each item is numbered from 1, so List("old", {"a", "b"}) gives "old_count=2", "old_s1=a",
    // "old_s2=b"; an empty list gives only "old_count=0".
    std::string text = key + "_count=" + std::to_string(items.size()) + "\r\n";
    for (std::size_t i = 0; i < items.size(); ++i)
        text += key + "_s" + std::to_string(i + 1) + "=" + items[i] + "\r\n";
    return text;
}

}  // namespace

std::string SettingsFileText(const std::string& address, const std::vector<SettingsMember>& members,
                             const std::vector<std::string>& sites,
                             const std::vector<std::string>& siteLinks) {
    std::string text = "[quandelor]\r\naddress=" + address +
                       "\r\n\r\n[users]\r\ncount=" + std::to_string(members.size()) + "\r\n";
    for (std::size_t i = 0; i < members.size(); ++i)
        text += "id" + std::to_string(i + 1) + "=" + members[i].id + "\r\n";
    text += "\r\n";
    for (const SettingsMember& member : members) {
        // Each member's section is headed by its ID in lower case, while the id key inside keeps
        // the ID as given.
        text += '[';
        text += LowerCase(member.id) + "]\r\nid=" + member.id + "\r\n" + List("old", member.links) +
                "last=" + member.last + "\r\n\r\n";
    }
    return text + "[sites]\r\n" + List("url", sites) + List("links", siteLinks) + "\r\n";
}
