// velkaro-scripted: the program itself, built from its own main sequence
// (ui/Velkaro.cpp), with a script that plays the user's part once the browser
// window shows. Tests, benchmarks and the README's picture run it in a scratch
// folder, as the program runs for a user. It is never installed.
//
// Environment:
//   VELKARO_SCRIPT   what the user does in the browser window once every page
//                    is done: "close" (Esc at once; the default), "whole-run"
//                    (next, refresh, next, next, Esc), "captions" (the
//                    captions, as the window manager gets them, of the
//                    browser window, the settings dialog and the about box,
//                    each dialog closed by its OK button), "memory" (Next 200
//                    times, the memory of the program and its browser
//                    processes written after 20 and after 200), "picture"
//                    (refresh, next, then the window as the display shows
//                    it saved to VELKARO_PICTURE as PNG, then Esc), "wait"
//                    (nothing: the program runs until something else ends
//                    it), "wait-in-settings" (the same with the settings
//                    dialog open), "refresh" (refresh, told as its progress
//                    window shows and as the window's elapsed time changes,
//                    then Esc once it has ended), "signal-in-refresh"
//                    (refresh, and as its progress window shows, SIGTERM to
//                    the program itself; told again once the refresh has
//                    taken the Stop that the signal pressed).
//   VELKARO_ANSWERS  the answers to the program's boxes, in order, between
//                    "|": Yes, No, OK, Cancel, or "=text" for an input box.
//                    A box the list does not answer gets its Escape answer.
// Each box asked, each step and the figures are written to standard output,
// one line each, beginning with "velkaro-scripted: ".
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "EventWait.h"
#include "PendingInput.h"
#include "VisibleWindow.h"
#include "WindowTitle.h"
#include "platform/Dialogs.h"
#include "toolbox/UProgress.h"
#include "toolbox/UWorking.h"
#include "ui/PageControl.h"
#include "ui/SpeedButton.h"
#include "ui/UFBrowser.h"
#include "ui/UFVSetting.h"
#include "ui/UVelkaroAbout.h"

namespace {

constexpr int kPatience = 120000;  // ms: a limit against hanging

void Say(const std::string& line) {
    std::printf("velkaro-scripted: %s\n", line.c_str());
    std::fflush(stdout);
}

std::string Environment(const char* name, const char* otherwise = "") {
    const char* value = std::getenv(name);
    return value ? value : otherwise;
}

// Answers the program's boxes from VELKARO_ANSWERS.
class AnsweringDialogs : public Dialogs {
public:
    AnsweringDialogs() {
        std::stringstream answers(Environment("VELKARO_ANSWERS"));
        for (std::string answer; std::getline(answers, answer, '|');)
            if (!answer.empty()) answers_.push_back(answer);
    }

    DialogButton Message(DialogKind, const std::string& text,
                         const std::vector<DialogButton>& buttons) override {
        const std::vector<DialogButton> offered = OfferedButtons(buttons);
        DialogButton answer = EscapeButton(offered);
        if (!answers_.empty() && answers_.front().front() != '=') {
            for (DialogButton button : offered)
                if (answers_.front() == DialogButtonName(button)) answer = button;
            answers_.pop_front();
        }
        Say("asked \"" + text + "\": " + DialogButtonName(answer));
        return answer;
    }

    InputAnswer Input(const std::string& caption, const std::string& prompt,
                      const std::string& initial) override {
        InputAnswer answer{false, initial};
        if (!answers_.empty() && answers_.front().front() == '=') {
            answer = {true, answers_.front().substr(1)};
            answers_.pop_front();
        }
        Say("asked " + caption + " \"" + prompt +
            "\": " + (answer.ok ? "\"" + answer.text + "\"" : "Cancel"));
        return answer;
    }

    void Beep() override {}

private:
    std::deque<std::string> answers_;
};

// A click as the user makes it, then the wait until every page is done.
void ClickAndWait(TFBrowser& window, QWidget* button) {
    QueueClick(button);
    QApplication::processEvents();
    if (!WaitUntil([&] { return AllPagesDone(*window.ThePages); }, kPatience))
        Say("pages not done");
}

// The same, told first.
void Click(TFBrowser& window, QWidget* button) {
    Say("click " + button->objectName().toStdString());
    ClickAndWait(window, button);
}

// ---- Memory of the program and its browser processes --------------------------

int ParentOf(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t end = line.rfind(')');
    if (end == std::string::npos) return -1;
    std::istringstream rest(line.substr(end + 2));
    std::string state;
    int parent = -1;
    rest >> state >> parent;
    return parent;
}

// Proportional set size in kB: shared pages counted once across the processes.
long Pss(int pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string key; rollup >> key;) {
        long kb = 0;
        if (key == "Pss:" && rollup >> kb) return kb;
        rollup.ignore(1 << 12, '\n');
    }
    return 0;
}

long ProgramMemory() {
    std::set<int> family{static_cast<int>(QCoreApplication::applicationPid())};
    bool grown = true;
    while (grown) {
        grown = false;
        for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
            bool number = false;
            const int pid = entry.toInt(&number);
            if (number && !family.count(pid) && family.count(ParentOf(pid)))
                grown = family.insert(pid).second;
        }
    }
    long total = 0;
    for (int pid : family) total += Pss(pid);
    return total;
}

// ---- Scripts ------------------------------------------------------------------

void Close(TFBrowser& window) {
    Say("press Esc");
    QueueKey(&window, Qt::Key_Escape);
    QApplication::processEvents();
}

void WholeRun(TFBrowser& window) {
    Click(window, window.BNext);
    Click(window, window.BRefresh);
    Click(window, window.BNext);
    Click(window, window.BNext);
    Close(window);
}

void SayCaption(const QWidget* shown) {
    Say("caption \"" + WindowManagerTitle(shown) + "\"");
}

// Opens a dialog of class Dialog by Button, tells its caption once it shows,
// and closes it by its button OK.
template <typename Dialog>
void CaptionOf(TFBrowser& window, QWidget* button, QPushButton* Dialog::*ok) {
    WhenVisible<Dialog>([ok](Dialog& dialog) {
        SayCaption(&dialog);
        QueueClick(dialog.*ok);
    });
    Click(window, button);
}

void Captions(TFBrowser& window) {
    SayCaption(&window);
    CaptionOf(window, window.BSetting, &TFVSetting::Button1);
    CaptionOf(window, window.BAbout, &TFVelkaroAbout::COK);
    Close(window);
}

void Memory(TFBrowser& window) {
    for (int presses = 1; presses <= 200; ++presses) {
        ClickAndWait(window, window.BNext);
        if (presses == 20 || presses == 200)
            Say("memory after " + std::to_string(presses) +
                " presses: " + std::to_string(ProgramMemory()) + " kB");
    }
    Close(window);
}

// The window as the display shows it, web pages included, after a refresh.
void Picture(TFBrowser& window) {
    Click(window, window.BRefresh);
    Click(window, window.BNext);
    QApplication::processEvents();
    const QString file = QString::fromStdString(Environment("VELKARO_PICTURE", "browser.png"));
    const QRect area = window.frameGeometry();
    const QPixmap shown =
        window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    Say(shown.save(file, "PNG") ? "picture saved" : "picture not saved");
    Close(window);
}

// The settings dialog opens, and the program waits in its modal loop.
void WaitInSettings(TFBrowser& window) {
    WhenVisible<TFVSetting>([](TFVSetting&) { Say("waiting"); });
    Say("click BSetting");
    QueueClick(window.BSetting);
}

// The click's handler runs the whole refresh: told once it has ended, with
// whether the browser window is still open.
void RefreshAndTell(TFBrowser& window) {
    Say("click BRefresh");
    QueueClick(window.BRefresh);
    QApplication::processEvents();
    Say(window.isVisible() ? "refresh ended, window open" : "refresh ended, window closed");
}

// A window's id as xwininfo writes it: "0x40002c".
std::string XWindowId(WId id) {
    std::ostringstream text;
    text << "0x" << std::hex << id;
    return text.str();
}

// Tells when the progress window shows, with its window and the one it is
// transient for, then each new elapsed time it shows: each is a refresh of the
// window, when it processes the program's messages.
void WatchProgress() {
    WhenVisible<TFWorking>([](TFWorking& progress) {
        const QWindow* parent = progress.windowHandle()->transientParent();
        Say("progress window " + XWindowId(progress.winId()) + " shows, transient for " +
            (parent ? XWindowId(parent->winId()) : "none"));
        auto* watch = new QTimer(&progress);
        QObject::connect(watch, &QTimer::timeout, [&progress, watch, shown = QString()]() mutable {
            if (!progress.isVisible()) {
                watch->deleteLater();
            } else if (progress.LElapsed->isVisible() && progress.LElapsed->text() != shown) {
                shown = progress.LElapsed->text();
                Say("progress " + shown.toStdString());
            }
        });
        watch->start(5);
    });
}

void Refresh(TFBrowser& window) {
    Say("browser window " + XWindowId(window.winId()));
    WatchProgress();
    RefreshAndTell(window);
    Close(window);
}

// Tells once the refresh has taken Stop. The button greys out as it takes the
// press, so it is told then, not at the window's next refresh.
class StopTold : public QObject {
public:
    explicit StopTold(QPushButton* stop) : QObject(stop) { stop->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange && Progress && Progress->Stopped && !told_) {
            told_ = true;
            Say("stop taken");
        }
        return false;
    }

private:
    bool told_ = false;
};

// A signal while the refresh runs: once its progress window shows, between
// two of its steps, as a logout or Ctrl+C comes at any moment. Told when the
// refresh has taken the Stop that the signal pressed.
void SignalInRefresh(TFBrowser& window) {
    WhenVisible<TFWorking>([](TFWorking& progress) {
        new StopTold(progress.BStop);
        Say("SIGTERM during the refresh");
        ::kill(::getpid(), SIGTERM);
    });
    RefreshAndTell(window);
}

void Play() {
    const std::string script = Environment("VELKARO_SCRIPT", "close");
    TFBrowser* window = VisibleWindow<TFBrowser>();
    if (!window || !WaitUntil([&] { return AllPagesDone(*window->ThePages); }, kPatience)) {
        Say("pages not done");
        return;
    }
    Say("all pages done");
    if (script == "whole-run")
        WholeRun(*window);
    else if (script == "captions")
        Captions(*window);
    else if (script == "memory")
        Memory(*window);
    else if (script == "picture")
        Picture(*window);
    else if (script == "refresh")
        Refresh(*window);
    else if (script == "signal-in-refresh")
        SignalInRefresh(*window);
    else if (script == "wait")
        Say("waiting");
    else if (script == "wait-in-settings")
        WaitInSettings(*window);
    else
        Close(*window);
}

// Set up as soon as the program's application object exists: the boxes are
// answered, and the script starts once the browser window shows.
void Arm() {
    static AnsweringDialogs dialogs;
    static DialogsOverride answering(dialogs);
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, [poll] {
        if (!VisibleWindow<TFBrowser>()) return;
        poll->stop();
        Play();
    });
    poll->start(5);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Arm)
