// velkaro-driver: the engine without the browser window, for tests, benchmarks
// and trying things by hand. It runs the program's main sequence (the modules,
// the product identity, the log and the engine) with one command as its main
// part, and answers every dialog without a person.
//
//   velkaro-driver <command> [arguments]
//
// Environment: VELKARO_DEFAULT_ADDRESS, VELKARO_INFO_FILE_URL and
// VELKARO_COUNTER_URL replace the identity's site address, starter settings
// file address and usage-counter address.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "engine/MainSequence.h"
#include "engine/MemberPageScan.h"
#include "engine/PageRing.h"
#include "engine/UQuandelorLinks.h"
#include "engine/UVelkaro.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/FileOrFolder.h"
#include "platform/IntConvert.h"
#include "platform/ProgramFolder.h"
#include "toolbox/UIni.h"

namespace {

// Answers every box as its Escape key would (so "No" to a Yes/No question and
// OK to a plain message) and every input box with its initial text, writing
// each question and its answer to standard error.
class UnattendedDialogs : public Dialogs {
public:
    DialogButton Message(DialogKind, const std::string& text,
                         const std::vector<DialogButton>& buttons) override {
        const DialogButton answer = EscapeButton(OfferedButtons(buttons));
        std::fprintf(stderr, "velkaro-driver: asked \"%s\": %s\n", text.c_str(),
                     DialogButtonName(answer));
        return answer;
    }

    InputAnswer Input(const std::string& caption, const std::string& prompt,
                      const std::string& initial) override {
        std::fprintf(stderr, "velkaro-driver: asked %s \"%s\": \"%s\"\n", caption.c_str(),
                     prompt.c_str(), initial.c_str());
        return {true, initial};
    }

    void Beep() override {}
};

// The identity's outside addresses, replaced from the environment once the
// main sequence has fixed the identity.
void ApplyAddressOverrides() {
    const std::pair<const char*, std::string*> overrides[] = {
        {"VELKARO_DEFAULT_ADDRESS", &DefaultAddress},
        {"VELKARO_INFO_FILE_URL", &InfoFileURL},
        {"VELKARO_COUNTER_URL", &UsageCounterURL},
    };
    for (const auto& [name, global] : overrides)
        if (const char* value = std::getenv(name)) *global = value;
}

// ---- Commands ---------------------------------------------------------------

// A command runs on the created engine with the words after its name and
// returns the exit status.
struct Command {
    const char* name;
    const char* usage;
    int (*run)(MVelkaro& engine, const std::vector<std::string>& arguments);
};

// Wrong arguments: the command's usage line, exit status 2.
class EUsage : public Exception {
public:
    using Exception::Exception;
};

// The one argument of a command that takes one.
const std::string& OnlyArgument(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) throw EUsage("one argument expected");
    return arguments[0];
}

// The one argument, a whole number of at least 0.
int CountArgument(const std::vector<std::string>& arguments) {
    std::int32_t count = 0;
    if (!TryStrToInt(OnlyArgument(arguments), count) || count < 0)
        throw EUsage("a whole number of at least 0 expected");
    return count;
}

void PrintLines(const StringList& lines) {
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
}

// The site address as the start-up sets it, without the rest of the start-up:
// the one that "Info.ini" names, or the default address when that names no web
// site or there is no settings file (the start-up's address box, answered with
// its initial text).
void SetAddressFromSettings(MVelkaro& engine) {
    const std::string settingsFile = ProgramFolder() + InfoFileName;
    std::string address = DefaultAddress;
    if (IsFileNotFolder(settingsFile)) {
        Mini store;
        store.LoadFromFile(settingsFile);
        address = store.ReadString("Quandelor", "Address", DefaultAddress);
    }
    engine.SetAddressOrDefault(address);
}

int LoadSave(MVelkaro& engine, const std::vector<std::string>& arguments) {
    if (!arguments.empty()) throw EUsage("no argument expected");
    engine.Load();
    engine.Save();
    return 0;
}

void PrintLink(const MQuandelorLink& link) {
    std::printf("%s\t%d\t%d\t%d\t%d\t%d\t%s\t%s\t%d\t%d\t%d\t%s\t%s\n", link.ID.c_str(), link.Votes,
                link.Hits, link.Language, link.MediaType, link.Category, link.User.c_str(),
                link.Permalink.c_str(), link.Year, link.Month, link.Day, link.Site.c_str(),
                link.Title.c_str());
}

// Exit status 0 when the page was read to its end, 1 when there is no such file.
// A date part that is not a number ends the parse with its error (status 1,
// the message on standard error) after the records stored before it.
int Parse(MVelkaro& engine, const std::vector<std::string>& arguments) {
    const std::string& fileName = OnlyArgument(arguments);
    SetAddressFromSettings(engine);
    MQuandelorLinks links;
    bool read = false;
    try {
        read = links.Parse(fileName, engine.Address);
    } catch (const EConvertError&) {
        for (int i = 1; i <= links.Count(); ++i) PrintLink(*links.GetLink(i));
        throw;
    }
    for (int i = 1; i <= links.Count(); ++i) PrintLink(*links.GetLink(i));
    if (!read) std::fprintf(stderr, "velkaro-driver: %s does not exist\n", fileName.c_str());
    return read ? 0 : 1;
}

// Exit status 1 when there is no such file.
int Scan(MVelkaro& engine, const std::vector<std::string>& arguments) {
    const std::string& fileName = OnlyArgument(arguments);
    if (!IsFileNotFolder(fileName)) {
        std::fprintf(stderr, "velkaro-driver: %s does not exist\n", fileName.c_str());
        return 1;
    }
    SetAddressFromSettings(engine);
    StringList found;
    ScanMemberPageFile(fileName, engine.Address, found);
    PrintLines(found);
    return 0;
}

int Refresh(MVelkaro& engine, const std::vector<std::string>& arguments) {
    if (!arguments.empty()) throw EUsage("no argument expected");
    engine.Load();
    engine.RefreshAll();
    engine.Save();
    return 0;
}

int Pick(MVelkaro& engine, const std::vector<std::string>& arguments) {
    const int count = CountArgument(arguments);
    engine.Load();
    StringList picked;
    engine.PickLinks(picked, count);
    PrintLines(picked);
    return 0;
}

// The browser window's ring of ten pages, without the pages: the fill, then K
// departures in Next order from page 1, each printing the address it leaves.
// Which page would load now is the window's concern.
int Read(MVelkaro& engine, const std::vector<std::string>& arguments) {
    const int departures = CountArgument(arguments);
    engine.Load();
    PageRing ring;
    ring.PageCount = 10;
    ring.Fill(engine);
    int page = 1;  // pages count from 1, their addresses from 0
    for (int k = 0; k < departures; ++k) {
        const std::string left = ring.Shown(page);
        ring.Leave(engine, page);
        std::printf("%s\n", left.c_str());
        page = page % ring.PageCount + 1;  // after the last page, page 1
    }
    engine.Save();
    return 0;
}

const Command kCommands[] = {
    {"load-save", "load-save    load the settings file and the history, then save both", LoadSave},
    {"parse", "parse FILE   print the records of a saved listing page, one a line, TAB-separated",
     Parse},
    {"scan", "scan FILE    print the link addresses of a saved member page", Scan},
    {"refresh", "refresh      load, refresh every member and the trusted sites, save", Refresh},
    {"pick", "pick N       load and print the N best pending links", Pick},
    {"read", "read K       load, fill ten pages, leave K pages in Next order printing each, save",
     Read},
};

const Command* FindCommand(const std::string& name) {
    for (const Command& command : kCommands)
        if (name == command.name) return &command;
    return nullptr;
}

int Usage() {
    std::fprintf(stderr, "usage: velkaro-driver <command> [arguments]\ncommands:\n");
    for (const Command& command : kCommands) std::fprintf(stderr, "  %s\n", command.usage);
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The progress and log windows need a window system; without a display
    // they are drawn off screen.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") &&
        !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);

    if (argc < 2) return Usage();
    const Command* command = FindCommand(argv[1]);
    if (!command) {
        std::fprintf(stderr, "velkaro-driver: unknown command \"%s\"\n", argv[1]);
        return Usage();
    }
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    UnattendedDialogs dialogs;
    DialogsOverride answering(dialogs);
    try {
        // The program's main sequence, with the command as its main part.
        return RunMainSequence([&](MVelkaro& engine) {
            ApplyAddressOverrides();
            return command->run(engine, arguments);
        });
    } catch (const EUsage& error) {
        std::fprintf(stderr, "velkaro-driver: %s: %s\nusage: velkaro-driver %s\n", command->name,
                     error.what(), command->usage);
        return 2;
    } catch (const std::exception& error) {
        // The program's and the platform's errors, and an allocation that failed.
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
