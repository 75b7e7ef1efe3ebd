#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "UUser.h"
#include "platform/StringList.h"

class Mini;
class MVelkaro;

// The followed members in the user's order. Positions are 1-based; 0 means
// none. A position out of range is logged and changes nothing.
class MUsers {
public:
    MUsers() = default;
    virtual ~MUsers();
    MUsers(const MUsers&) = delete;
    MUsers& operator=(const MUsers&) = delete;

    void SetEngine(MVelkaro* engine) { Engine = engine; }
    void Clear() { members_.clear(); }
    int Count() const { return static_cast<int>(members_.size()); }

    // Appends a new member with an empty ID; the caller sets the ID.
    MUser* Add();
    // Appends a member for each of IDs in order, except for an ID that a member
    // already has, compared as IndexOf compares (so as the settings dialog
    // refuses a second one). Takes time in proportion to the IDs, however often
    // one is repeated.
    void AddEach(const StringList& ids);
    void Delete(int n);
    // Exchanges the members at M and N.
    void Move(int m, int n);
    MUser* GetUser(int n) const;
    // The first member whose ID equals ID ignoring the case of A to Z; 0 when none.
    int IndexOf(std::string_view id) const;
    MUser* Find(std::string_view id) const;

    int LinkCount() const;
    void ClearLinks();
    bool RemoveLink(std::string_view address);

    // Every member reads or writes its own section, under the progress window.
    // A section that names another member's ID (letter case ignored) leaves its
    // member the ID it has, so no member takes another's place.
    void Load(const Mini& ini);
    void Save(Mini& ini) const;

    MVelkaro* Engine = nullptr;  // not owned

private:
    bool Valid(int n) const { return n >= 1 && n <= Count(); }

    std::vector<std::unique_ptr<MUser>> members_;  // member n, from 1, is members_[n - 1]
};
