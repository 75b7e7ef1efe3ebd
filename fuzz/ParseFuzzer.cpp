// The listing-page parser on any page: it must end every parse normally, by a
// conversion error of a date part, or not at all.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/UQuandelorLinks.h"
#include "platform/Errors.h"
#include "testkit/ProgramGlobals.h"
#include "toolbox/ULog.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The log on at level 2 without a window: every text is formatted, none piles up.
    static ProgramGlobals globals(2, ProgramWindows::None);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MQuandelorLinks links;
    try {
        links.ParseText(std::string_view(reinterpret_cast<const char*>(data), size),
                        "http://quandelor.invalid/");
    } catch (const EConvertError&) {
        // A date part that is not a number ends the parse by design.
    }
    for (int i = 1; i <= links.Count(); ++i)
        if (!links.GetLink(i)) std::abort();
    DebugList->Clear();  // it would grow with every input
    return 0;
}
