#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/Dialogs.h"

// Stands in for the user at every dialog while it lives: it installs itself as
// the current dialogs, records each call, and answers message and input boxes
// from a script the test queues beforehand, in order. A dialog that the script
// does not expect (none left, the wrong kind of box, a button the box does not
// offer) fails the test and is answered as Escape would; script answers left
// over when it is destroyed fail the test too. Beeps need no script.
class ScriptedDialogs : public Dialogs {
public:
    enum class CallKind { Message, Input, Beep };

    struct Call {
        CallKind kind;
        DialogKind type = DialogKind::Plain;  // Message only
        std::vector<DialogButton> buttons;    // Message only
        std::string caption;                  // Input only
        std::string text;                     // the message, or the input box's prompt
        std::string initial;                  // Input only
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // The next message box is answered with this button.
    void Answer(DialogButton button);
    // The next input box is answered with OK and this text.
    void AnswerInput(const std::string& text);
    // The next input box is cancelled.
    void CancelInput();

    const std::vector<Call>& Calls() const { return calls_; }
    int Beeps() const;
    bool ScriptDone() const { return script_.empty(); }

    DialogButton Message(DialogKind kind, const std::string& text,
                         const std::vector<DialogButton>& buttons) override;
    InputAnswer Input(const std::string& caption, const std::string& prompt,
                      const std::string& initial) override;
    void Beep() override;

private:
    struct Step {
        CallKind kind;
        DialogButton button = DialogButton::Ok;  // Message
        bool ok = true;                          // Input
        std::string text;                        // Input
    };

    std::vector<Call> calls_;
    std::deque<Step> script_;
    DialogsOverride install_;
};
