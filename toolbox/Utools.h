#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Errors.h"

class QWidget;
class StringList;
class TextFileReader;
class TextLines;

// ---- Text tools --------------------------------------------------------------
// Texts are bytes; positions count bytes from 1 and are clamped, never failing.

// The bytes From to To, both included; empty when To is below From.
std::string CopyFromTo(std::string_view text, int from, int to);
// The bytes from From to the end.
std::string CopyFrom(std::string_view text, int from);
// The bytes before the first Separator. A missing separator gives the empty
// text and, unless Quiet, the log line "CopyToS(<text>,<separator>) failed!".
std::string CopyToS(std::string_view text, std::string_view separator, bool quiet = false);
// The bytes after the first Separator, likewise logged (at level 2) when missing.
std::string CopyTillEndS(std::string_view text, std::string_view separator, bool quiet = false);
// Whether Text begins with Prefix exactly; Rest is what follows (empty on false).
bool CutPrefix(std::string_view prefix, std::string_view text, std::string& rest);
bool StartsWith(std::string_view prefix, std::string_view text);
// Whether Text is longer than Suffix and ends with it; Head is what precedes it.
bool CutSuffix(std::string_view suffix, std::string_view text, std::string& head);
// Removes every space and tab.
void RemoveBlanks(std::string& text);
// Strips leading spaces, then leading backspaces, then trailing spaces, then
// trailing backspaces: four passes, each once.
std::string TrimEnds(std::string_view text);
// Strips blanks and control characters, every byte from 0 to 32, from both
// ends: what the settings store strips from each line it reads.
std::string_view StripControls(std::string_view text);

struct FoundLine {
    bool found = false;
    std::string line;
    int pos = -1;  // where What stands in Line; 0 when not found, -1 when nothing was read
};
// Reads lines until one contains What; the file is left at the line after it.
FoundLine ReadTillFound(TextFileReader& file, std::string_view what);
// The same search over a text in memory.
FoundLine ReadTillFound(TextLines& text, std::string_view what);

// The number written in Extended Arabic-Indic digits (UTF-8), with an optional
// leading "-". Malformed text gives 0 and a log line. Beyond the 32-bit range
// the value wraps around as 32-bit arithmetic does.
std::int32_t unicode2num(std::string_view text);

// Sorts List ignoring letter case and drops exact repeats.
void RemoveRepeated(StringList& list);

// ---- Web-address tools --------------------------------------------------------

// The kinds of address that TrimWebAddress tells apart.
enum AddressKind : int { InvalidAddress = 0, WebAddress = 1, MailAddress = 2 };

// Reduces Address in place to its host key: lower case, without blanks, scheme,
// one leading "www." and everything from the first "/" on, with the blog hosts,
// the image host and the substitution lists bringing a site to one key, and the
// feed server's redirections followed. A mail link becomes its mail address; an
// address of neither kind is left cleaned and reported to the debug list.
// Returns the AddressKind.
int TrimWebAddress(std::string& address);

// Moves an http or https Address, stored under the site address From, onto the
// site address Base: Base followed by the address's path (lower-cased, without
// its leading "/"). A path that begins with From's own path keeps only what
// follows it, or else, one that begins with Base's path; an empty From stands
// for Base. So a link keeps one copy of the site's path whatever scheme or host
// it was stored under. False, with Address unchanged and a log line, for any
// other address.
bool RebaseAddress(const std::string& base, std::string& address, std::string_view from = {});

// Whether Address can be the site address that every link is rebased onto: it
// begins with "http://" or "https://" in any letter case and names a host. A
// link moved onto any other could not be moved again, by RebaseAddress or by
// hand in the settings dialog.
bool IsSiteAddress(std::string_view address);

// The mail address of a mail link's text: cut before its first "?"; the empty
// text when no "@" remains.
std::string CleanMailto(std::string_view text);

// ---- Working folders, window positions and the shell -------------------------

// The temp folder beside the program file, with a trailing separator, and the
// scratch file that pages are downloaded into. Empty until the module starts.
extern std::string TempFolder;
extern std::string TempHtmlFile;
// The scratch file's name in the temp folder: TempHtmlFile, and the engine's
// own TempFile of it, which its refresh downloads the site's pages into.
inline constexpr char TempHtmlName[] = "temp.html";
// The address of the product's information page; set with the product identity.
extern std::string ProductPage;

// A working folder that cannot be created beside the program file.
class ECreateFolderError : public Exception {
public:
    using Exception::Exception;
};

// The folder Name beside the program file, with a trailing separator, created
// when missing. Raises ECreateFolderError when it cannot be created.
std::string MakeExeFolder(const std::string& name);
// TempFolder followed by Name.
std::string TempPath(const std::string& name);

// Asks the desktop to open Target (an address opens in the user's web browser).
// True when the request was accepted.
bool ShellOpen(const std::string& target);

// A window's position and size live in its object name in lower case + ".ini",
// in the current folder, section "Location", keys Left, Top, Width, Height.
void SaveFormLocation(const QWidget* form);
// A stored place that would not leave the whole window on a screen's
// available area is moved onto the nearest screen's, and the window made
// smaller where it does not fit, never below its least size. Raises
// EConvertError for a stored value that is not a whole number, keeping the
// values applied before it.
void LoadFormLocation(QWidget* form);

// Creates the working folders "temp", "data", "_backup" and "report" in this
// order and sets TempFolder and TempHtmlFile. A failure ends it at that folder.
// Then removes the scratch files that killed downloads left in the temp folder.
void UtoolsStartUp();
void UtoolsShutDown();

// ---- Time spans ------------------------------------------------------------

// Span, a time span in seconds, in whole seconds: "90s", "-3s". Halves go to the
// even neighbour (2.5 seconds gives "2s").
std::string SecondsText(double span);
