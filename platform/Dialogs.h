#pragma once

#include <exception>
#include <string>
#include <vector>

// The standard dialogs the program asks the user through: a message box with a
// kind and buttons, an input box, and the system beep. Everything goes through
// the current Dialogs, so tests can answer the questions instead of a person.

// What a message box says about itself: its icon and its caption.
enum class DialogKind {
    Plain,         // no icon; the application's title as caption
    Information,   // caption "Information"
    Warning,       // caption "Warning"
    Error,         // caption "Error"
    Confirmation,  // a question; caption "Confirm"
};

enum class DialogButton { Ok, Cancel, Yes, No };

// What an input box gave back: ok is false when the user cancelled, and text is
// then the initial text unchanged.
struct InputAnswer {
    bool ok = false;
    std::string text;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Shows text (UTF-8) with the given buttons, in that order (OK alone when
    // none is given), and returns the button pressed. Enter presses the first
    // button. Escape and the close box answer the box's escape button: Cancel
    // when offered, else No when offered, else the last button.
    virtual DialogButton Message(DialogKind kind, const std::string& text,
                                 const std::vector<DialogButton>& buttons) = 0;

    // The same box with DefaultButton, one of Buttons, as the button that Enter
    // presses: for a question whose first answer cannot be undone. Dialogs
    // that answer in place of a person may leave it to Message, as this one does.
    virtual DialogButton MessageWithDefault(DialogKind kind, const std::string& text,
                                            const std::vector<DialogButton>& buttons,
                                            DialogButton defaultButton);

    // Asks for one line of text, starting from initial, with OK and Cancel.
    virtual InputAnswer Input(const std::string& caption, const std::string& prompt,
                              const std::string& initial) = 0;

    // The system's default beep sound.
    virtual void Beep() = 0;
};

// The dialogs in use now: the Qt dialogs unless another set is installed.
Dialogs& CurrentDialogs();

// Installs other dialogs for as long as it lives, then restores the ones before.
class DialogsOverride {
public:
    explicit DialogsOverride(Dialogs& dialogs);
    ~DialogsOverride();
    DialogsOverride(const DialogsOverride&) = delete;
    DialogsOverride& operator=(const DialogsOverride&) = delete;

private:
    Dialogs* previous_;
};

// Reports an error after which the program goes on: on standard error, and in
// an error message box with OK. Never raises itself.
void ReportError(const std::exception& error) noexcept;

// The buttons a box shows when asked for these: OK alone when none are named.
std::vector<DialogButton> OfferedButtons(const std::vector<DialogButton>& buttons);

// The escape button of a box offering these buttons (see Dialogs::Message).
DialogButton EscapeButton(const std::vector<DialogButton>& buttons);

// The button's caption: "OK", "Cancel", "Yes" or "No".
const char* DialogButtonName(DialogButton button);
