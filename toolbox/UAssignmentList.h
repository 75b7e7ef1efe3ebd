#pragma once

#include <string>

#include "platform/StringList.h"

// A key=value substitution list read from a data file. Keys and values are kept
// in lower case, in file order; a look-up replaces the whole text by the value
// of the first key that matches it.
//
// Data file: one entry per line, "key=value". Each line is lower-cased and
// stripped of leading and trailing spaces and backspaces; an empty line or one
// beginning with "%" is a comment. The key is everything before the first "="
// (a blank before it stays part of the key); the value everything after it,
// with every space and tab removed.
class MAssignmentList {
public:
    // Empties both lists.
    void Clear();
    // Replaces the content with the entries of the data file. False, with the
    // list empty and the line "File <name> does not exist!" in the debug list,
    // when there is no such file; a line without "=" is skipped and reported to
    // the debug list. Raises EInOutError when an existing file cannot be read.
    bool LoadFromFile(const std::string& fileName);

    // The first key equal to Text in lower case: Text becomes its value.
    // False, with Text unchanged, when no key matches.
    bool Lookup(std::string& text) const;
    // The first key that Text in lower case begins with (list order decides, not
    // length): the whole of Text becomes its value. False, with Text unchanged,
    // when no key matches.
    bool LookupPrefix(std::string& text) const;

    StringList Keys;
    StringList Values;  // entry i belongs to key i
};
