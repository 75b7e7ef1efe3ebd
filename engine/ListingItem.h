#pragma once

#include <string_view>

#include "UQuandelorLink.h"

// The layout of one item of the site's listing pages: the one place to change
// when the site changes its pages. Page is a TextLines over a page in memory or
// a TextFileReader over a saved one: the same lines give the same results.

// Reads lines until one holds the start of an item; false at the end of Page.
template <class Lines>
bool FindListingItem(Lines& page);

// Reads the item whose start line was read last into Link, field by field in
// the order of the page, logging a marker for each field. Returns 0 when every
// field was read, else the number of the first test that failed; Page then
// stands right after the line that failed it. SiteAddress (ending in "/") is
// put in front of the permalink path. A date part of the permalink that is not
// a number raises EConvertError.
template <class Lines>
int ReadListingItem(Lines& page, MQuandelorLink& link, std::string_view siteAddress);
