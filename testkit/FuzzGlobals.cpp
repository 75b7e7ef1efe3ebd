/*
 * Binds the program-wide pointers for fuzz targets to function-local statics, so the objects live
 * until the process exits and repeated calls rebind the same ones. It also makes scratch folders
 * and writes input files, aborting on any failure.
 */
#include "FuzzGlobals.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "toolbox/ULarvidData.h"
#include "toolbox/ULog.h"

void StartFuzzGlobals() {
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

std::string FuzzScratchFolder(const std::string& name) {
    // mkdtemp replaces the X's in place, so pattern becomes the folder made. The exit handler is
    // registered only on the first call, so it runs once and removes every folder listed.
    static std::vector<std::string> made;
    std::string pattern = "/tmp/" + name + ".XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    if (made.empty())
        std::atexit([] {
            for (const std::string& folder : made) std::filesystem::remove_all(folder);
        });
    made.push_back(pattern);
    return pattern + "/";
}

void WriteFuzzFile(const std::string& path, const void* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) std::abort();
}
