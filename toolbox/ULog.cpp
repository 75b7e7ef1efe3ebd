/*
 * Implements the program log, and the start and shutdown of the debug list. Start reads the switch
 * file to turn logging on and set the level, and in mode 1 opens the log window. Add writes each
 * text at or below the level into that window, and the other Add methods all go through it. The
 * destructor saves the window's lines to the log file. ULogStartUp loads the kept debug list and
 * stamps this run; ULogShutDown saves the list and frees it.
 */
#include "ULog.h"

#include <fmt/args.h>
#include <fmt/printf.h>

#include <QDateTime>
#include <QLocale>
#include <cstdio>
#include <filesystem>

#include "Uflog.h"
#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "platform/IntConvert.h"
#include "platform/TextFile.h"

MLog* Log = nullptr;
StringList* DebugList = nullptr;

namespace {

constexpr std::size_t kWindowLineLimit = 100000;
constexpr const char* kSwitchFile = "dolog.txt";
constexpr const char* kLogFile = "log.txt";
constexpr const char* kDebugFile = "debug.txt";

// The level on the switch file's first line; 1 when the line is no whole number
// or cannot be read (a folder of that name, an input/output error).
int ReadSwitchLevel(TextFileReader& file) {
    std::int32_t level = 1;
    try {
        return TryStrToInt(file.ReadLine(), level) ? level : 1;
    } catch (const EInOutError&) {
        return 1;
    }
}

}  // namespace

MLog::MLog() = default;

MLog::~MLog() {
    // Logged before the lines are saved, so at level 2 or above the saved file ends with this
    // line.
    Add("Log.Destroy", 2);
    if (Mode == 1 && window_) {
        try {
            AtomicFileWriter file(kLogFile);
            for (const std::string& line : window_->Lines()) {
                file.Write(line);
                file.Write("\r\n");
            }
            file.Commit();
        } catch (const Exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
        }
        window_.reset();
    }
}

void MLog::Start(int mode) {
    if (std::filesystem::exists(kSwitchFile)) {
        Enabled = true;
        Mode = mode;
        TextFileReader file(kSwitchFile);
        Level = ReadSwitchLevel(file);
        if (Mode == 1) {
            window_ = std::make_unique<TFlog>();
            window_->show();
        }
    } else {
        Enabled = false;
    }
    Add("Log.Create", 2);
}

void MLog::Add(std::string_view text, int level) {
    if (text.empty() || !Writes(level)) return;
    // For example, Add("Loading>", 1) followed by Add("done", 1) puts both texts on one line.
    const bool continues = text.front() == '>' || text.front() == '(' || Continued;
    if (Mode == 1 && window_) {
        if (continues)
            window_->ContinueLine(text);
        else
            window_->AddLine(text);
        // Past the limit the window is emptied whole, so those lines are missing from log.txt too.
        if (window_->Lines().size() > kWindowLineLimit) window_->ClearLines();
        window_->RepaintNow();
    }
    // Only a written text updates Continued; a text dropped by its level leaves it as it was.
    Continued = text.back() == '>';
}

void MLog::AddFmt(std::string_view format, std::initializer_list<LogArg> args, int level) {
    if (!Writes(level)) return;
    // Reached only past the level check, so a text that is not written costs no formatting.
    fmt::dynamic_format_arg_store<fmt::printf_context> store;
    for (const LogArg& arg : args)
        std::visit([&store](auto value) { store.push_back(value); }, arg.value);
    Add(fmt::vsprintf(fmt::string_view(format.data(), format.size()), store), level);
}

void MLog::AddChoice(std::string_view detailed, std::string_view shortText, int needLevel) {
    // Passed at level 0, so one of the two texts is written whenever logging is on and Level is
    // not negative.
    Add(Level >= needLevel ? detailed : shortText, 0);
}

void MLog::AddIf(bool condition, std::string_view whenTrue, std::string_view whenFalse, int level) {
    Add(condition ? whenTrue : whenFalse, level);
}

void MLog::AddList(std::string_view title, const StringList& items, int level) {
    // The title is written in any mode, the items only in window mode. Items a and b give "a, b.";
    // no items give an empty text, which Add drops.
    Add(std::string(title) + ":", level);
    if (Mode != 1 || !Writes(level)) return;
    std::string joined;
    for (int i = 0; i < items.Count(); ++i) {
        joined += items[i];
        joined += (i + 1 < items.Count()) ? ", " : ".";
    }
    Add(joined, level);
}

void ULogStartUp() {
    auto list = std::make_unique<StringList>();
    if (std::filesystem::exists(kDebugFile)) list->LoadFromFile(kDebugFile);
    // The locale's short date and the time of day to the second.
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp = QLocale::system().toString(now.date(), QLocale::ShortFormat) + " " +
                          now.time().toString("HH:mm:ss");
    list->Add("-----------" + stamp.toStdString() + "-----------");
    // Released only once it is complete, so a load that throws frees the list and leaves DebugList
    // unset.
    DebugList = list.release();
}

void ULogShutDown() {
    // Owned first so the list is freed even if saving throws; ULogStartUp must have run.
    std::unique_ptr<StringList> list(DebugList);
    DebugList = nullptr;
    list->SaveToFile(kDebugFile);
}
