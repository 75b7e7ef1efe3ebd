#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/StringList.h"

class TFlog;

// One argument of MLog::AddFmt: a whole number for %d, a text for %s.
class LogArg {
public:
    template <std::integral T>
    LogArg(T number) : value(static_cast<std::int64_t>(number)) {}
    LogArg(std::string_view text) : value(text) {}
    LogArg(const std::string& text) : value(std::string_view(text)) {}
    LogArg(const char* text) : value(std::string_view(text)) {}

    std::variant<std::int64_t, std::string_view> value;
};

// The program log. It is off unless the switch file "dolog.txt" exists in the
// current folder when it starts; its first line sets the level (1 when it is no
// whole number). Texts at or below the level go into the log window, whose
// lines are saved to "log.txt" when the log is freed. A text that begins with
// ">" or "(", or follows a written text ending in ">", continues the current line.
class MLog {
public:
    MLog();
    // Writes "Log.Destroy" and, in window mode, saves the window's lines to
    // "log.txt" (a failure to save is reported on standard error).
    ~MLog();
    MLog(const MLog&) = delete;
    MLog& operator=(const MLog&) = delete;

    // Switches the log on or off from the switch file; Mode 1 opens the window.
    // Raises EInOutError when the switch file exists but cannot be opened; one
    // that opens but cannot be read gives level 1.
    void Start(int mode);

    void Add(std::string_view text, int level);
    // Formats printf-style (%d, %s) only when Level is written.
    void AddFmt(std::string_view format, std::initializer_list<LogArg> args, int level);
    void AddChoice(std::string_view detailed, std::string_view shortText, int needLevel);
    void AddIf(bool condition, std::string_view whenTrue, std::string_view whenFalse, int level);
    void AddList(std::string_view title, const StringList& items, int level);

    // Whether a text of Level would be written: lets callers skip building it.
    bool Writes(int level) const { return Enabled && level <= Level; }

    TFlog* Window() const { return window_.get(); }

    bool Enabled = false;
    int Mode = 0;
    int Level = 1;
    bool Continued = false;

private:
    std::unique_ptr<TFlog> window_;
};

// The log of the whole program, created and freed by the main sequence.
extern MLog* Log;

// Problems met in data files and web addresses, kept across runs in "debug.txt".
extern StringList* DebugList;

// Creates DebugList, loads "debug.txt" when it exists and appends this start's
// separator line.
void ULogStartUp();
// Saves DebugList to "debug.txt" and frees it.
void ULogShutDown();
