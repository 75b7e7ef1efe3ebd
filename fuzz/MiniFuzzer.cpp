// The settings store reading any text: whatever it read must survive its own
// save, so the text it writes, read back and written again, comes out byte
// for byte the same; and a key read back is the first of its name in the
// first section of its name. Everything stays in memory.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "testkit/ProgramGlobals.h"
#include "toolbox/UIni.h"
#include "toolbox/ULog.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The log on at level 2 without a window: every text is formatted, none piles up.
    static ProgramGlobals globals(2, ProgramWindows::None);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Mini store;
    store.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size));
    for (int s = 0; s < store.SectionCount(); ++s) {
        const MIniSection& section = store.GetSection(s);
        // Look-ups find the first section of a name, and in it the first key.
        const MIniSection* first = store.FindSection(section.Name());
        if (first == nullptr) std::abort();
        if (first != &section) continue;
        for (int k = 0; k < section.KeyCount(); ++k) {
            const MINiKey* key = section.FindKey(section.GetKey(k).Name());
            if (key == nullptr) std::abort();
            const std::string expected = key->Value().empty() ? "\x01" : std::string(key->Value());
            if (store.ReadString(section.Name(), key->Name(), "\x01") != expected) std::abort();
        }
    }
    const std::string saved = store.SaveToText();
    Mini again;
    again.LoadFromText(saved);
    if (again.SaveToText() != saved) std::abort();
    DebugList->Clear();  // it would grow with every input
    return 0;
}
