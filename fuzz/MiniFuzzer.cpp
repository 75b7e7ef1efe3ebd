// The settings store reading any file: whatever it read must survive its own
// save, so the text it writes, read back and written again, comes out byte
// for byte the same; and a key read back is the first of its name in the
// first section of its name. The text is the one SaveToFile writes, put to
// disk without the settings file's wait for the disk.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/FuzzGlobals.h"
#include "toolbox/UIni.h"

namespace {

std::string folder;

std::string Text(Mini& store) {
    std::string text;
    for (int s = 0; s < store.SectionCount(); ++s) store.GetSection(s).WriteTo(text);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzGlobals();
    folder = FuzzScratchFolder("mini_fuzzer");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = folder + "input.ini";
    WriteFuzzFile(input, data, size);

    Mini store;
    store.LoadFromFile(input);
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
    const std::string saved = Text(store);
    WriteFuzzFile(input, saved.data(), saved.size());
    Mini again;
    again.LoadFromFile(input);
    if (Text(again) != saved) std::abort();
    ClearFuzzDebugList();
    return 0;
}
