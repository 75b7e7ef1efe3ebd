#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "UQuandelorLink.h"

// The link records of one listing page of the site, in page order, and the
// parser that reads them from a listing page, saved or in memory. The list owns its records.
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

    // Replaces the list by the items of the saved listing page FileName, as
    // ParseText does, after the log line "Parsing <FileName>". False when the
    // file does not exist. The conversion error of a date part names the file
    // on its second line. A file that cannot be read raises EInOutError.
    bool Parse(const std::string& fileName, std::string_view siteAddress);

    // Replaces the list by the items of the listing page Page that have the
    // expected layout, in page order; an item that breaks it is dropped with a
    // ">Err N" log line. SiteAddress (ending in "/") is put in front of each
    // permalink path. A date part of a permalink that is not a number raises
    // EConvertError; the records stored before it stay.
    void ParseText(std::string_view page, std::string_view siteAddress);

private:
    std::vector<std::unique_ptr<MQuandelorLink>> links_;  // record n, from 1, is links_[n - 1]
};
