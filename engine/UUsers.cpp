/*
 * The followed members are kept as owned records in a vector addressed by 1-based positions, and
 * every position is checked before use. Link counting, clearing and removal are passed on to each
 * member in turn. AddEach keeps IDs unique under case folding through a FoldedIndex kept in step
 * with the vector. Load counts IDs in lower case so that a member's section can be refused when it
 * names an ID another member holds. Load and Save step the progress window once per member.
 */
#include "UUsers.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/AsciiCase.h"
#include "platform/FoldedIndex.h"
#include "toolbox/UIni.h"
#include "toolbox/ULog.h"
#include "toolbox/UProgress.h"

MUsers::~MUsers() {
    Clear();
}

// The member takes the list's Engine when created; a later SetEngine does not reach members
// already added.
MUser* MUsers::Add() {
    auto member = std::make_unique<MUser>();
    member->Engine = Engine;
    members_.push_back(std::move(member));
    return members_.back().get();
}

void MUsers::AddEach(const StringList& ids) {
    FoldedIndex followed;
    auto idAt = [this](int position) {
        return std::string_view(members_[static_cast<std::size_t>(position)]->ID);
    };
    // Existing members are indexed first, so an ID already followed is skipped as well as a repeat
    // within IDs.
    followed.Rebuild(Count(), idAt);
    for (const std::string& id : ids) {
        if (followed.Find(id, idAt) >= 0) continue;
        Add()->ID = id;
        // Count() - 1 is the new member's 0-based place; indexing it at once lets a later repeat
        // in IDs be found.
        followed.Append(Count() - 1, idAt);
    }
}

void MUsers::Delete(int n) {
    if (!Valid(n)) {
        // "delet" as users' logs have always had it.
        Log->AddFmt("Invalid trial to delet User %d/%d", {n, Count()}, 1);
        return;
    }
    // Later members shift down, so each position above N drops by one.
    members_.erase(members_.begin() + (n - 1));
}

void MUsers::Move(int m, int n) {
    if (!Valid(m) || !Valid(n)) {
        Log->AddFmt("Bad index given to Users.Move (%d,%d)", {m, n}, 1);
        return;
    }
    Log->AddFmt("Moving %s and %s", {members_[m - 1]->ID, members_[n - 1]->ID}, 1);
    // Only the owning pointers change places, so MUser pointers handed out earlier still point at
    // the same members.
    std::swap(members_[m - 1], members_[n - 1]);
}

MUser* MUsers::GetUser(int n) const {
    if (!Valid(n)) {
        Log->AddFmt("Invalid access to User %d/%d", {n, Count()}, 1);
        return nullptr;
    }
    return members_[n - 1].get();
}

int MUsers::IndexOf(std::string_view id) const {
    Log->AddFmt("Looking for user %s", {id}, 2);
    for (int i = 1; i <= Count(); ++i) {
        if (SameTextFolded(members_[i - 1]->ID, id)) {
            Log->AddFmt(">Found (%d).", {i}, 2);
            return i;
        }
    }
    return 0;
}

MUser* MUsers::Find(std::string_view id) const {
    const int position = IndexOf(id);
    // A position from IndexOf is always in range, so this GetUser writes no log line.
    return position == 0 ? nullptr : GetUser(position);
}

int MUsers::LinkCount() const {
    int count = 0;
    for (const auto& member : members_) count += member->Count();
    return count;
}

void MUsers::ClearLinks() {
    for (const auto& member : members_) member->ClearLinks();
}

bool MUsers::RemoveLink(std::string_view address) {
    bool removed = false;
    for (int i = 1; i <= Count(); ++i) {
        if (members_[i - 1]->RemoveLink(address)) {
            // The member's position is logged from 1, once per member that lost any entry.
            Log->AddFmt("User %d: %s removed", {i, address}, 2);
            removed = true;
        }
    }
    return removed;
}

void MUsers::Load(const Mini& ini) {
    // How many members have each ID, letter case folded: those before the one
    // loading as their sections named them, it and those after it as listed.
    // So of two sections naming each other, or the same ID, neither takes
    // another member's place. Counted once, so the load takes time in
    // proportion to the members however many sections name others.
    std::unordered_map<std::string, int> followed;
    for (const auto& member : members_) ++followed[LowerCase(member->ID)];
    const std::function<bool(std::string_view)> followedByAnother =
        [&followed](std::string_view id) {
            const auto found = followed.find(LowerCase(id));
            return found != followed.end() && found->second > 0;
        };
    Progress->Start("Loading...", 1, Count(), false, true);
    for (const auto& member : members_) {
        Progress->Step();
        std::string listed = LowerCase(member->ID);
        member->Load(ini, followedByAnother);
        // With members "a" and "b", a section of "a" naming "c" moves a's count to "c" (a: 0, c:
        // 1). A later section of "b" naming "A" then finds count 0 and is taken, so "b" becomes
        // "a".
        if (std::string named = LowerCase(member->ID); named != listed) {
            --followed[listed];
            ++followed[std::move(named)];
        }
    }
    Progress->Finish();
}

void MUsers::Save(Mini& ini) const {
    Progress->Start("Saving...", 1, Count(), false, true);
    for (const auto& member : members_) {
        Progress->Step();
        member->Save(ini);
    }
    Progress->Finish();
}
