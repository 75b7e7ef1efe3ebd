#pragma once

#include <string>
#include <vector>

// One followed member as the settings file keeps it: the ID, the pending
// links (newest first) and Last.
struct SettingsMember {
    std::string id;
    std::vector<std::string> links;
    std::string last;
};

// The settings file "Info.ini" in the program's own layout, byte for byte as
// the program writes it: the site's address, the list of followed members and
// a section for each, the trusted sites and the pending links gathered from
// them.
std::string SettingsFileText(const std::string& address,
                             const std::vector<SettingsMember>& members = {},
                             const std::vector<std::string>& sites = {},
                             const std::vector<std::string>& siteLinks = {});
