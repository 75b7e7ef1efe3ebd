#pragma once

#include <functional>

class MVelkaro;

// The program's life around its main part, shared by the program, the driver
// (the program without its windows) and the pictures of the dialogs: the
// modules start in their order, the product identity is fixed, the program's
// title becomes the application's title, the log is created and started in window
// mode, the engine is created; then MainPart runs on the engine; then the
// engine is freed, "Quitting" is logged, the log is freed and the modules shut
// down in reverse order. Returns what MainPart returns, the exit status.
//
// An error raised by a start-up step or by MainPart ends the sequence where it
// is raised: the log and the engine are left as they are, so nothing more is
// saved and no log file is written; the modules already started shut down, and
// the error goes on to the caller, which reports it.
int RunMainSequence(const std::function<int(MVelkaro&)>& mainPart);
