/*
 * Tests the Qt implementation behind CurrentDialogs() by driving each modal dialog the way a user
 * would. WhenDialogShows must be armed before the blocking call, because Message and Input only
 * return once the dialog closes. Its timer then finds the dialog inside that modal loop and acts
 * on it. The tests cover captions, icon, buttons and plain-text display per kind, and which answer
 * Escape and Enter give. They also check that input boxes return the edited or the initial text,
 * and how EscapeButton picks its answer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/ApplicationTitle.h"
#include "platform/Dialogs.h"

namespace {

// Acts on the modal dialog as soon as it shows, the way a user would.
void WhenDialogShows(std::function<void(QWidget*)> act) {
    // Parented to the application so the timer is owned; it polls every 10 ms until a modal dialog
    // is visible.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        QWidget* dialog = QApplication::activeModalWidget();
        // Before the box is shown there is no active modal widget, so the timer keeps polling.
        if (!dialog || !dialog->isVisible()) return;
        poll->stop();
        // Stopped first so the action runs once. deleteLater is used because this code runs inside
        // the timer's own timeout slot.
        poll->deleteLater();
        act(dialog);
    });
    poll->start(10);
}

// Fails the test on a dialog of the wrong kind, which is closed so the test goes on.
void Dismiss(QWidget* dialog) {
    // Closing the unexpected dialog ends its modal loop, so the blocked call returns instead of
    // hanging.
    ADD_FAILURE() << "unexpected dialog " << dialog->metaObject()->className();
    dialog->close();
}

// No dialogs are installed in these tests: the current ones are Qt's own.
TEST(QtDialogs, ConfirmationShowsAQuestionWithYesAndNoAndReturnsTheButtonClicked) {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::vector<QMessageBox::StandardButton> buttons;
    WhenDialogShows([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        // Dismiss returns void, so returning it ends this void lambda early.
        if (!box) return Dismiss(dialog);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            buttons.push_back(box->standardButton(button));
        // Clicking No must come back as DialogButton::No, mapped from Qt's button.
        box->button(QMessageBox::No)->click();
    });
    // The text carries non-ASCII UTF-8 bytes; the check below shows they are decoded as UTF-8, not
    // Latin-1.
    EXPECT_EQ(CurrentDialogs().Message(DialogKind::Confirmation, "Are you sure? \xc3\xa9t\xc3\xa9",
                                       {DialogButton::Yes, DialogButton::No}),
              DialogButton::No);
    EXPECT_EQ(caption, "Confirm");
    EXPECT_EQ(text, QString::fromUtf8("Are you sure? \xc3\xa9t\xc3\xa9"));
    EXPECT_EQ(icon, QMessageBox::Question);
    // Exactly the two requested buttons, with no extra standard button added.
    EXPECT_EQ(buttons.size(), 2u);
}

TEST(QtDialogs, EscapeAnswersTheSafeButtonAndMarkupIsShownAsTyped) {
    Qt::TextFormat format = Qt::AutoText;
    WhenDialogShows([&](QWidget* dialog) {
        // This test asks for PlainText, so the tags in the message are shown literally, not
        // rendered as markup.
        format = static_cast<QMessageBox*>(dialog)->textFormat();
        // With Yes and No offered, Escape gives No, as EscapeButton picks.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(CurrentDialogs().Message(DialogKind::Error, "User '<b>x</b>' was not found!",
                                       {DialogButton::Yes, DialogButton::No}),
              DialogButton::No);
    EXPECT_EQ(format, Qt::PlainText);

    QString caption;
    WhenDialogShows([&](QWidget* dialog) {
        caption = dialog->windowTitle();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // The title is set before the call; a Plain message takes it as its caption.
    SetApplicationTitle("The Title");
    // With no buttons asked for, the box answers Ok, the same as EscapeButton({}).
    EXPECT_EQ(CurrentDialogs().Message(DialogKind::Plain, "I cannot download it, sorry.", {}),
              DialogButton::Ok);
    EXPECT_EQ(caption, "The Title");
}

// Enter presses the box's default button: the first one, unless another is named.
TEST(QtDialogs, EnterAnswersTheFirstButtonOrTheDefaultOneNamed) {
    const std::vector<DialogButton> yesNo{DialogButton::Yes, DialogButton::No};
    WhenDialogShows([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
    // With no default named, Return presses the first button, Yes.
    EXPECT_EQ(CurrentDialogs().Message(DialogKind::Confirmation, "Go on?", yesNo),
              DialogButton::Yes);

    // Naming No, which is not first, shows the named default overrides position.
    for (DialogButton named : yesNo) {
        WhenDialogShows([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
        EXPECT_EQ(
            CurrentDialogs().MessageWithDefault(DialogKind::Confirmation, "Go on?", yesNo, named),
            named);
    }
}

TEST(QtDialogs, InputBoxReturnsTheEditedTextOnOkAndTheInitialTextOnCancel) {
    QString caption, prompt, shown;
    WhenDialogShows([&](QWidget* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        if (!input) return Dismiss(dialog);
        caption = input->windowTitle();
        prompt = input->labelText();
        shown = input->textValue();
        // A non-ASCII edit checks that the answer is converted back to UTF-8 bytes.
        input->setTextValue(QString::fromUtf8("new \xc3\xa9"));
        input->accept();
    });
    const InputAnswer accepted =
        CurrentDialogs().Input("Address", "Please enter the address?", "http://quandelor.invalid");
    EXPECT_TRUE(accepted.ok);
    EXPECT_EQ(accepted.text, "new \xc3\xa9");
    EXPECT_EQ(caption, "Address");
    EXPECT_EQ(prompt, "Please enter the address?");
    EXPECT_EQ(shown, "http://quandelor.invalid");

    WhenDialogShows([](QWidget* dialog) {
        static_cast<QInputDialog*>(dialog)->setTextValue("typed");
        // Text typed before Cancel must be discarded.
        static_cast<QInputDialog*>(dialog)->reject();
    });
    const InputAnswer cancelled =
        CurrentDialogs().Input("New User", "Enter the new user ID...", "");
    EXPECT_FALSE(cancelled.ok);
    // On cancel the answer is the initial text, here empty, not "typed".
    EXPECT_EQ(cancelled.text, "");
}

TEST(EscapeButton, PrefersCancelThenNoThenTheLastButton) {
    EXPECT_EQ(EscapeButton({DialogButton::Yes, DialogButton::No, DialogButton::Cancel}),
              DialogButton::Cancel);
    EXPECT_EQ(EscapeButton({DialogButton::No, DialogButton::Yes}), DialogButton::No);
    // Without Cancel or No, the last button is the escape answer; with one button, that is the
    // only one.
    EXPECT_EQ(EscapeButton({DialogButton::Ok}), DialogButton::Ok);
    EXPECT_EQ(EscapeButton({DialogButton::Yes}), DialogButton::Yes);
    EXPECT_EQ(EscapeButton({}), DialogButton::Ok);
}

}  // namespace
