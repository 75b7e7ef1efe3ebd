/*
 * Each Message or Input call is first appended to calls_, then matched against the front of
 * script_: a matching step is popped, and a mismatch is reported through gtest's ADD_FAILURE
 * without stopping the test. A mismatched Message returns the Escape button of the offered ones,
 * and a mismatched Input cancels with the initial text. install_ is the last member, so it is made
 * after calls_ and script_ and destroyed before them.
 */
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Builds the text of failure messages; "?" is reached only for a kind outside the enum.
std::string Describe(const ScriptedDialogs::Call& call) {
    switch (call.kind) {
        case ScriptedDialogs::CallKind::Message: {
            std::string buttons;
            for (DialogButton button : call.buttons)
                buttons += std::string(" ") + DialogButtonName(button);
            return "message box \"" + call.text + "\" with" + buttons;
        }
        case ScriptedDialogs::CallKind::Input:
            return "input box \"" + call.caption + "\" asking \"" + call.text +
                   "\" with initial text \"" + call.initial + "\"";
        case ScriptedDialogs::CallKind::Beep:
            return "beep";
    }
    return "?";
}

}  // namespace

ScriptedDialogs::ScriptedDialogs() : install_(*this) {}

ScriptedDialogs::~ScriptedDialogs() {
    // Checked on destruction, so leftover answers fail the test that queued them.
    if (!script_.empty()) {
        ADD_FAILURE() << script_.size() << " scripted dialog answer(s) were never asked for";
    }
}

void ScriptedDialogs::Answer(DialogButton button) {
    script_.push_back({CallKind::Message, button, true, ""});
}

void ScriptedDialogs::AnswerInput(const std::string& text) {
    script_.push_back({CallKind::Input, DialogButton::Ok, true, text});
}

void ScriptedDialogs::CancelInput() {
    // A cancel step keeps ok false, so Input returns the initial text unchanged.
    script_.push_back({CallKind::Input, DialogButton::Cancel, false, ""});
}

int ScriptedDialogs::Beeps() const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [](const Call& call) {
        return call.kind == CallKind::Beep;
    }));
}

DialogButton ScriptedDialogs::Message(DialogKind kind, const std::string& text,
                                      const std::vector<DialogButton>& buttons) {
    // Buttons pass through OfferedButtons before being recorded and checked, so Calls shows what
    // the box offered, and a scripted answer outside that set fails.
    const std::vector<DialogButton> offered = OfferedButtons(buttons);
    calls_.push_back({CallKind::Message, kind, offered, "", text, ""});
    // A step of the wrong kind stays in the script for the next call, and fails on destruction if
    // never used.
    if (script_.empty() || script_.front().kind != CallKind::Message) {
        ADD_FAILURE() << "unexpected " << Describe(calls_.back());
        return EscapeButton(offered);
    }
    const DialogButton answer = script_.front().button;
    script_.pop_front();
    if (std::find(offered.begin(), offered.end(), answer) == offered.end()) {
        ADD_FAILURE() << "the script answers " << DialogButtonName(answer) << " to a "
                      << Describe(calls_.back());
        return EscapeButton(offered);
    }
    return answer;
}

InputAnswer ScriptedDialogs::Input(const std::string& caption, const std::string& prompt,
                                   const std::string& initial) {
    calls_.push_back({CallKind::Input, DialogKind::Plain, {}, caption, prompt, initial});
    if (script_.empty() || script_.front().kind != CallKind::Input) {
        ADD_FAILURE() << "unexpected " << Describe(calls_.back());
        return {false, initial};
    }
    const Step step = script_.front();
    script_.pop_front();
    if (!step.ok) return {false, initial};
    return {true, step.text};
}

void ScriptedDialogs::Beep() {
    // Beeps are only recorded; they never use up a script step.
    calls_.push_back({CallKind::Beep, DialogKind::Plain, {}, "", "", ""});
}
