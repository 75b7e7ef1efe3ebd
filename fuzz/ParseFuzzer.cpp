// The listing-page parser on any page: it must end every parse normally, by a
// conversion error of a date part, or not at all.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/UQuandelorLinks.h"
#include "platform/Errors.h"
#include "support/FuzzGlobals.h"

namespace {
std::string page;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzGlobals();
    char folder[] = "/tmp/parse_fuzzer.XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    page = std::string(folder) + "/temp.html";
    static const std::string remove = folder;
    std::atexit([] { std::filesystem::remove_all(remove); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(page.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) std::abort();
    MQuandelorLinks links;
    try {
        if (!links.Parse(page, "http://quandelor.invalid/")) std::abort();
    } catch (const EConvertError&) {
        // A date part that is not a number ends the parse by design.
    }
    for (int i = 1; i <= links.Count(); ++i)
        if (!links.GetLink(i)) std::abort();
    ClearFuzzDebugList();
    return 0;
}
