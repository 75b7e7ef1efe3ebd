#pragma once

#include <string_view>

#include "UAssignmentList.h"

// The folder of the data files, relative to the current folder: two levels up,
// then the toolbox's folder for this program's data, then "info".
inline constexpr std::string_view LarvidInfoFolder = "../../Toolbox/Larvid/info/";

// The data lists, made and loaded once while the program starts. Only the
// first two are consulted (by TrimWebAddress); the others are loaded so that
// problems in their files reach the debug list.
extern MAssignmentList* UrlSubstitutes;    // "url_substitute.txt": host key -> host key
extern MAssignmentList* FeedRedirects;     // "feedburner.txt": feed address prefix -> host key
extern MAssignmentList* EmailCorrections;  // "email_correction.txt"
extern MAssignmentList* LarvidList;        // "larvid.txt"
extern MAssignmentList* OnlineVideoList;   // "OnlineVideo.txt"

// Makes the five lists and loads them, in the order above, from the info
// folder. A missing file leaves its list empty and adds its line to DebugList,
// which must exist already.
void ULarvidDataStartUp();
// Frees the lists; nothing consults them once the program's modules shut down.
void ULarvidDataShutDown();
