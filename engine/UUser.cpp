#include "UUser.h"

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

void MUser::Load(const Mini& ini) {
    // A member listed under "Users" whose own section is missing keeps the ID
    // it was listed with, so the next save does not lose it.
    ID = ini.ReadString(ID, "ID", ID);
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
