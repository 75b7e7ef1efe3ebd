#pragma once

#include <string>
#include <string_view>

class StringList;

// The member refresh reads a member's page of submitted links for the addresses
// of the items' permalink pages; the rest of the page does not matter to it.

// Replaces List by the addresses on the member page Page, in line order,
// repeats included: for each line that holds the permalink marker, SiteAddress
// (ending in "/") followed by the path that the line's first marker links to.
// Logs "     Found : <address>" for each at level 2.
void ScanMemberPage(std::string_view page, std::string_view siteAddress, StringList& list);

// The same scan of the saved page FileName, read line by line, after the log
// line "Starting parsing "<FileName>"". A missing file leaves List as it was,
// with the log line ">File does not exist."; a file that cannot be opened
// raises EInOutError with List as it was, one that cannot be read raises it
// with List emptied.
void ScanMemberPageFile(const std::string& fileName, std::string_view siteAddress,
                        StringList& list);
