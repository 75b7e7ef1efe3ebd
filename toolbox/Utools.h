#pragma once

#include <string>

#include "platform/Errors.h"

class QWidget;

// ---- Working folders, window positions and the shell -----------------------

// The temp folder beside the program file, with a trailing separator, and the
// scratch file that pages are downloaded into. Empty until the module starts.
extern std::string TempFolder;
extern std::string TempHtmlFile;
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
// Raises EConvertError for a stored value that is not a whole number, keeping
// the values applied before it.
void LoadFormLocation(QWidget* form);

// Creates the working folders "temp", "data", "_backup" and "report" in this
// order and sets TempFolder and TempHtmlFile. A failure ends it at that folder.
void UtoolsStartUp();
void UtoolsShutDown();

// ---- Time spans ------------------------------------------------------------

// Span, a time span in seconds, in whole seconds: "90s", "-3s". Halves go to the
// even neighbour (2.5 seconds gives "2s").
std::string SecondsText(double span);
