#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/StringList.h"

class Mini;
class MVelkaro;

// One followed member of the site: the member's ID, the pending link addresses
// gathered from the member's pages (newest first) and Last, the newest address
// that the latest refresh gathering any links met first.
class MUser {
public:
    MUser();
    virtual ~MUser();
    MUser(const MUser&) = delete;
    MUser& operator=(const MUser&) = delete;

    // Empties ID, Last and Links; Engine stays.
    void Clear();
    int Count() const { return Links.Count(); }
    void ClearLinks() { Links.Clear(); }

    // Deletes every pending entry that ends with Address (letter case counts);
    // true when any was deleted. An empty address removes nothing.
    bool RemoveLink(std::string_view address);

    // The member's section, named by ID: keys "ID", "Old" (the list) and "Last".
    // A member whose ID is empty writes nothing.
    void Save(Mini& ini) const;
    // Takes the ID that the member's section names, and the pending links and
    // Last of the section named by that ID. A section that names, other than
    // in letter case alone, an ID that FollowedByAnother says another member
    // has leaves the member its ID and its own section.
    void Load(const Mini& ini,
              const std::function<bool(std::string_view)>& followedByAnother = nullptr);

    // The address of page Page (from 1) of the member's submitted links on the
    // engine's site. The ID goes in percent-encoded, so it stays one path segment.
    std::string PageURL(int page) const;
    // Reads the member's pages, newest first, up to Last or until enough new
    // links are gathered; puts them in front of Links and into the engine's
    // history. False after a failed download or five pages without an end. A
    // member whose ID is empty reads no page and gives true.
    bool Refresh();

    // The lines that the settings dialog shows for the member.
    void Describe(StringList& lines) const;
    void Display(StringList& lines) const { Describe(lines); }

    std::string ID;
    StringList Links;
    std::string Last;
    MVelkaro* Engine = nullptr;  // not owned
};
