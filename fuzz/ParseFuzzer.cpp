// The listing-page parser on any page: it must end every parse normally, by a
// conversion error of a date part, or not at all.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/UQuandelorLinks.h"
#include "platform/Errors.h"
#include "testkit/FuzzGlobals.h"

namespace {
std::string page;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzGlobals();
    page = FuzzScratchFolder("parse_fuzzer") + "temp.html";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteFuzzFile(page, data, size);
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
