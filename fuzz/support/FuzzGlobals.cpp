/*
 * Points the shared log, debug list and two address lists at function-level statics, with the log
 * on at level 2; the debug list is emptied on its own.
 */
#include "FuzzGlobals.h"

#include "toolbox/ULarvidData.h"
#include "toolbox/ULog.h"

void StartFuzzGlobals() {
    // Statics outlive each call, so the global pointers stay valid until the program ends.
    static MLog log;
    log.Enabled = true;
    log.Mode = 0;
    log.Level = 2;
    Log = &log;
    static StringList debugList;
    DebugList = &debugList;
    static MAssignmentList urlSubstitutes;
    static MAssignmentList feedRedirects;
    UrlSubstitutes = &urlSubstitutes;
    FeedRedirects = &feedRedirects;
}

void ClearFuzzDebugList() {
    DebugList->Clear();
}
