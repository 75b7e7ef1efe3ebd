// The program's application object: an error raised while an event is handled
// is reported and the program goes on; Qt's event loop never sees it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <stdexcept>

#include "platform/Errors.h"
#include "testkit/ScriptedDialogs.h"
#include "ui/ReportingApplication.h"

namespace {

// A receiver whose event handling raises the error it is given.
class Raising : public QObject {
public:
    explicit Raising(std::function<void()> raise) : raise_(std::move(raise)) {}
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) return QObject::event(event);
        ++handled;
        raise_();
        return true;
    }
    int handled = 0;

private:
    std::function<void()> raise_;
};

void ExpectErrorBox(const ScriptedDialogs::Call& call, const std::string& text) {
    EXPECT_EQ(call.kind, ScriptedDialogs::CallKind::Message);
    EXPECT_EQ(call.type, DialogKind::Error);
    EXPECT_EQ(call.text, text);
    EXPECT_EQ(call.buttons, std::vector<DialogButton>{DialogButton::Ok});
}

TEST(ReportingApplication, AnErrorWhileAnEventIsHandledIsReportedAndTheLoopGoesOn) {
    ASSERT_NE(qobject_cast<ReportingApplication*>(QCoreApplication::instance()), nullptr);
    ScriptedDialogs dialogs;
    dialogs.Answer(DialogButton::Ok);
    dialogs.Answer(DialogButton::Ok);
    Raising platform([] { throw EConvertError("'x' is not a valid integer value"); });
    Raising standard([] { throw std::out_of_range("vector::_M_range_check"); });

    QEvent sent(QEvent::User);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(QCoreApplication::sendEvent(&platform, &sent));
    // Through the event loop: the later event is still handled.
    QCoreApplication::postEvent(&standard, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&standard, new QEvent(QEvent::MaxUser));
    QCoreApplication::processEvents();
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(platform.handled, 1);
    EXPECT_EQ(standard.handled, 1);
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    ExpectErrorBox(dialogs.Calls()[0], "'x' is not a valid integer value");
    ExpectErrorBox(dialogs.Calls()[1], "vector::_M_range_check");
    EXPECT_EQ(errors, "'x' is not a valid integer value\nvector::_M_range_check\n");
}

TEST(ReportingApplication, GuardedHandlersReportTheirErrorsThemselves) {
    ScriptedDialogs dialogs;
    dialogs.Answer(DialogButton::Ok);
    bool after = false;
    testing::internal::CaptureStderr();
    Guarded([] { throw EInOutError("Cannot write \"links.txt\"."); });
    Guarded([&] { after = true; });
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(after);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    ExpectErrorBox(dialogs.Calls()[0], "Cannot write \"links.txt\".");
}

// On the offscreen platform nobody could answer a box: the report goes to
// standard error alone (the scripted dialogs would fail on a box).
TEST(ReportingApplication, AnErrorThatEndsTheProgramIsReportedOnStandardError) {
    ScriptedDialogs dialogs;
    testing::internal::CaptureStderr();
    ShowFatalError(Exception("Temp directory cannot be created, halting."));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Temp directory cannot be created, halting.\n");
    EXPECT_TRUE(dialogs.Calls().empty());
}

}  // namespace
