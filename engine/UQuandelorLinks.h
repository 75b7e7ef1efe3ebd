#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "UQuandelorLink.h"

// The link records of one listing page of the site, in page order, and the
// parser that reads them from a saved page. The list owns its records.
class MQuandelorLinks {
public:
    MQuandelorLinks();
    ~MQuandelorLinks();
    MQuandelorLinks(const MQuandelorLinks&) = delete;
    MQuandelorLinks& operator=(const MQuandelorLinks&) = delete;

    // Frees every record.
    void Clear();
    int Count() const;
    // Appends an empty record and returns it; the list keeps owning it.
    MQuandelorLink* AddNew();
    // Appends a copy of Link.
    void Add(const MQuandelorLink& link);
    // The record at the 1-based position N; nullptr, and the log line
    // "Invalid access to Link N/count", outside 1..Count.
    MQuandelorLink* GetLink(int n) const;

    // Replaces the list by the items of the saved listing page FileName that
    // have the expected layout; an item that breaks it is dropped with a
    // ">Err N" log line. SiteAddress (ending in "/") is put in front of each
    // permalink path. False when the file does not exist. A date part of a
    // permalink that is not a number raises EConvertError, whose second line
    // names the file; the records stored before it stay. A file that cannot be
    // read raises EInOutError.
    bool Parse(const std::string& fileName, std::string_view siteAddress);

private:
    std::vector<std::unique_ptr<MQuandelorLink>> links_;
};
