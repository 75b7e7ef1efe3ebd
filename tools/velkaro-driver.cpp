// velkaro-driver: the engine without the browser window, for tests, benchmarks
// and trying things by hand. It starts and stops the program's modules as the
// program does, fixes the product identity, creates the log and the engine,
// runs one command and answers every dialog without a person.
//
//   velkaro-driver <command> [arguments]
//
// Environment: VELKARO_DEFAULT_ADDRESS, VELKARO_INFO_FILE_URL and
// VELKARO_COUNTER_URL replace the identity's site address, starter settings
// file address and usage-counter address.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/ProgramModules.h"
#include "engine/UVelkaro.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "toolbox/ULog.h"

namespace {

const char* ButtonName(DialogButton button) {
    switch (button) {
        case DialogButton::Ok:
            return "OK";
        case DialogButton::Cancel:
            return "Cancel";
        case DialogButton::Yes:
            return "Yes";
        case DialogButton::No:
            return "No";
    }
    return "?";
}

// Answers every box as its Escape key would (so "No" to a Yes/No question and
// OK to a plain message) and every input box with its initial text, writing
// each question and its answer to standard error.
class UnattendedDialogs : public Dialogs {
public:
    DialogButton Message(DialogKind, const std::string& text,
                         const std::vector<DialogButton>& buttons) override {
        const DialogButton answer =
            EscapeButton(buttons.empty() ? std::vector<DialogButton>{DialogButton::Ok} : buttons);
        std::fprintf(stderr, "velkaro-driver: asked \"%s\": %s\n", text.c_str(),
                     ButtonName(answer));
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

// The identity's outside addresses, replaced from the environment.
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

int LoadSave(MVelkaro& engine, const std::vector<std::string>&) {
    engine.Load();
    engine.Save();
    return 0;
}

const Command kCommands[] = {
    {"load-save", "load-save    load the settings file and the history, then save both", LoadSave},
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

// The log and the engine for one command, made in the main sequence's order.
// Close frees them as its end does: the engine, "Quitting", then the log. A
// command that fails frees them without the "Quitting" line.
class Session {
public:
    Session() {
        log_ = std::make_unique<MLog>();
        Log = log_.get();
        log_->Start(1);
        engine_ = std::make_unique<MVelkaro>();
        Engine = engine_.get();
    }
    ~Session() {
        FreeEngine();
        FreeLog();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    MVelkaro& engine() { return *engine_; }

    void Close() {
        FreeEngine();
        Log->Add("Quitting", 1);
        FreeLog();
    }

private:
    void FreeEngine() {
        engine_.reset();
        Engine = nullptr;
    }
    void FreeLog() {
        log_.reset();
        Log = nullptr;
    }

    std::unique_ptr<MLog> log_;
    std::unique_ptr<MVelkaro> engine_;
};

int RunCommand(const Command& command, const std::vector<std::string>& arguments) {
    ModuleChain modules(ProgramModules());
    SetEdition(1);
    ApplyAddressOverrides();
    QGuiApplication::setApplicationDisplayName(QString::fromUtf8(ProgramTitle));
    UnattendedDialogs dialogs;
    DialogsOverride answering(dialogs);
    Session session;
    const int status = command.run(session.engine(), arguments);
    session.Close();
    modules.ShutDown();
    return status;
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
    try {
        return RunCommand(*command, std::vector<std::string>(argv + 2, argv + argc));
    } catch (const Exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
