#include "UUser.h"

#include <utility>

#include "platform/AsciiCase.h"
#include "toolbox/UIni.h"
#include "toolbox/ULog.h"

MUser::MUser() {
    Clear();
}

MUser::~MUser() {
    Clear();
}

void MUser::Clear() {
    ID.clear();
    Last.clear();
    Links.Clear();
}

bool MUser::RemoveLink(std::string_view address) {
    // Every entry would end with the empty text: that would empty the list.
    if (address.empty()) return false;
    bool removed = false;
    for (int i = 0; i < Links.Count();) {
        if (Links[i].ends_with(address)) {
            // The log counts links from 1, and writes "1th", "2th", "3th" as users'
            // logs have always had them.
            Log->AddFmt("%s:%dth link matched, deleted.", {ID, i + 1}, 2);
            Links.Delete(i);
            removed = true;
        } else {
            ++i;
        }
    }
    return removed;
}

void MUser::Save(Mini& ini) const {
    // An empty ID names no section: "[]" would be read back as no member.
    if (ID.empty()) return;
    ini.WriteString(ID, "ID", ID);
    ini.WriteStrings(ID, "Old", Links);
    ini.WriteString(ID, "Last", Last);
}

void MUser::Load(const Mini& ini, const std::function<bool(std::string_view)>& followedByAnother) {
    // A member listed under "Users" whose own section is missing keeps the ID
    // it was listed with, so the next save does not lose it.
    std::string named = ini.ReadString(ID, "ID", ID);
    // A section edited by hand to name another followed member would make this
    // one a second copy of it, showing its links twice, and the save would
    // lose this member and its own links.
    if (!SameTextFolded(named, ID) && followedByAnother && followedByAnother(named)) named = ID;
    ID = std::move(named);
    ini.ReadStrings(ID, "Old", Links);
    Last = ini.ReadString(ID, "Last", "");
}

void MUser::Describe(StringList& lines) const {
    Log->AddFmt("Setting Window: %s", {ID}, 2);
    lines.Clear();
    lines.Add("User " + ID);
    lines.Add("Last Link: " + Last);
    lines.Add("Links:");
    lines.AddStrings(Links);
}
