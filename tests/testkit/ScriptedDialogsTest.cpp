/*
 * Tests ScriptedDialogs. While one exists, it is what CurrentDialogs returns, and it answers
 * message and input boxes from answers queued beforehand, in order. It records every call, beeps
 * included, and reports through non-fatal gtest failures any box it cannot answer and any answers
 * left unused. Scopes nest: each one puts back the dialogs it replaced when it ends.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "testkit/ScriptedDialogs.h"

namespace {

TEST(ScriptedDialogs, AnswersFromTheScriptInOrderAndRecordsEveryCall) {
    ScriptedDialogs dialogs;
    // The script is queued before any call: one button, one typed text, one cancelled input, used
    // up in this order.
    dialogs.Answer(DialogButton::Yes);
    dialogs.AnswerInput("http://site.invalid");
    dialogs.CancelInput();

    Dialogs& current = CurrentDialogs();
    EXPECT_EQ(&current, &dialogs);
    EXPECT_EQ(current.Message(DialogKind::Confirmation, "Download?",
                              {DialogButton::Yes, DialogButton::No}),
              DialogButton::Yes);
    // A beep takes no scripted answer, but it still appears among the recorded calls.
    current.Beep();
    const InputAnswer typed = current.Input("Address", "Please enter the address?", "default");
    // A cancelled input reports ok false and gives back the initial text unchanged.
    const InputAnswer cancelled = current.Input("New User", "Enter the new user ID...", "x");
    EXPECT_TRUE(typed.ok);
    EXPECT_EQ(typed.text, "http://site.invalid");
    EXPECT_FALSE(cancelled.ok);
    EXPECT_EQ(cancelled.text, "x");

    // Four calls are recorded: the message, the beep and the two inputs.
    ASSERT_EQ(dialogs.Calls().size(), 4u);
    const auto& message = dialogs.Calls()[0];
    EXPECT_EQ(message.kind, ScriptedDialogs::CallKind::Message);
    EXPECT_EQ(message.type, DialogKind::Confirmation);
    EXPECT_EQ(message.text, "Download?");
    EXPECT_EQ(message.buttons, (std::vector<DialogButton>{DialogButton::Yes, DialogButton::No}));
    EXPECT_EQ(dialogs.Calls()[1].kind, ScriptedDialogs::CallKind::Beep);
    const auto& input = dialogs.Calls()[2];
    EXPECT_EQ(input.kind, ScriptedDialogs::CallKind::Input);
    EXPECT_EQ(input.caption, "Address");
    EXPECT_EQ(input.text, "Please enter the address?");
    EXPECT_EQ(input.initial, "default");
    EXPECT_EQ(dialogs.Beeps(), 1);
    EXPECT_TRUE(dialogs.ScriptDone());
}

TEST(ScriptedDialogs, RestoresTheDialogsItReplaced) {
    Dialogs& before = CurrentDialogs();
    {
        ScriptedDialogs outer;
        {
            ScriptedDialogs inner;
            EXPECT_EQ(&CurrentDialogs(), &inner);
        }
        EXPECT_EQ(&CurrentDialogs(), &outer);
    }
    EXPECT_EQ(&CurrentDialogs(), &before);
}

TEST(ScriptedDialogs, FailsTheTestOnADialogTheScriptDidNotExpect) {
    ScriptedDialogs dialogs;
    DialogButton answer = DialogButton::Yes;
    // With an empty script the box fails the test and still returns a button, No here.
    EXPECT_NONFATAL_FAILURE(answer = dialogs.Message(DialogKind::Confirmation, "Sure?",
                                                     {DialogButton::Yes, DialogButton::No}),
                            "unexpected message box \"Sure?\" with Yes No");
    EXPECT_EQ(answer, DialogButton::No);

    // A box of the wrong kind fails and leaves the script's next answer in place.
    dialogs.AnswerInput("text");
    // An empty button list is reported as OK, and the queued input answer stays in place, so the
    // next Input call receives it.
    EXPECT_NONFATAL_FAILURE(dialogs.Message(DialogKind::Plain, "Hello", {}),
                            "unexpected message box \"Hello\" with OK");
    EXPECT_EQ(dialogs.Input("Site URL", "Enter the url of the site...", "i").text, "text");
    InputAnswer input{true, ""};
    // The script is empty again, so this input fails and reports ok false.
    EXPECT_NONFATAL_FAILURE(
        input = dialogs.Input("New Site", "Enter the url of the new site...", "i"),
        "unexpected input box \"New Site\"");
    EXPECT_FALSE(input.ok);

    dialogs.Answer(DialogButton::Yes);
    // A scripted button that is not among the box's buttons fails the test, and the box answers
    // Ok, its only button.
    EXPECT_NONFATAL_FAILURE(answer = dialogs.Message(DialogKind::Error, "Oops", {DialogButton::Ok}),
                            "the script answers Yes to a message box \"Oops\" with OK");
    EXPECT_EQ(answer, DialogButton::Ok);
}

TEST(ScriptedDialogs, FailsTheTestWhenScriptedAnswersAreLeftOver) {
    // Leftover answers are counted when the object is destroyed, so the failure arises as this
    // block ends.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs;
            dialogs.Answer(DialogButton::Yes);
        },
        "1 scripted dialog answer(s) were never asked for");
}

}  // namespace
