#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "testkit/EventWait.h"
#include "testkit/ScriptedDialogs.h"
#include "testkit/TempFolder.h"
#include "toolbox/ULog.h"
#include "toolbox/Uflog.h"

namespace {

TEST(LogWindow, IsASmallStayOnTopToolWindow) {
    ScratchCurrentFolder folder;
    TFlog window;
    EXPECT_EQ(window.objectName(), "Flog");
    EXPECT_EQ(window.windowTitle(), "Log");
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ((window.windowFlags() & Qt::WindowType_Mask), Qt::Tool);
    EXPECT_EQ(window.geometry(), QRect(0, 0, 661, 146));
    EXPECT_EQ(window.BitBtn1->text(), "Clear");
    EXPECT_EQ(window.BitBtn1->geometry(), QRect(11, 2, 75, 22));
    EXPECT_EQ(window.ControlBar1->height(), 25);
    EXPECT_TRUE(window.Clog->isReadOnly());
    EXPECT_EQ(window.Clog->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST(LogWindow, ShowsItsLinesAndKeepsTheirBytes) {
    ScratchCurrentFolder folder;
    TFlog window;
    window.AddLine("caf\xc3\xa9");
    window.ContinueLine(">\xff");  // not UTF-8: shown replaced, kept as it was
    window.AddLine("second");
    EXPECT_EQ(window.Lines(), (std::vector<std::string>{"caf\xc3\xa9>\xff", "second"}));
    // The text box catches up once the event loop comes round.
    EXPECT_TRUE(WaitUntil([&] { return window.Clog->document()->blockCount() == 2; }));
    EXPECT_TRUE(window.Clog->toPlainText().startsWith(QString::fromUtf8("caf\xc3\xa9>")));
}

TEST(LogWindow, ClearEmptiesItAndLeavesTheContinuationAsItWas) {
    ScratchCurrentFolder folder;
    WriteWholeFile("dolog.txt", "1");
    MLog log;
    log.Start(1);
    log.Add("open>", 1);
    QTest::mouseClick(log.Window()->BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(log.Window()->Lines().empty());
    EXPECT_TRUE(log.Continued);
    log.Add("next", 1);
    EXPECT_EQ(log.Window()->Lines(), (std::vector<std::string>{"next"}));
    EXPECT_TRUE(WaitUntil([&] { return log.Window()->Clog->toPlainText() == "next"; }));
}

// The lines reach the text box in batches, and read there as they did when
// each text went into it on its own: line breaks inside texts, a UTF-8
// character cut between two texts, an empty first line, a Clear in between.
TEST(LogWindow, ShowsInBatchesWhatEachTextAloneWouldShow) {
    ScratchCurrentFolder folder;
    enum Kind { Add, Continue, Clear };
    struct Step {
        Kind kind;
        std::string text;
    };
    const std::vector<std::vector<Step>> cases = {
        {{Add, "caf\xc3"}, {Continue, "\xa9>"}, {Add, "second"}, {Continue, "\xff"}},
        {{Add, "a\r"}, {Continue, "\nb"}, {Continue, "c\r\nd"}, {Add, "\re"}, {Add, "f\n"}},
        {{Add, ""}, {Add, "after an empty line"}, {Continue, ">more"}},
        {{Continue, ">first"}, {Add, "x"}, {Clear, ""}, {Continue, "y"}, {Add, "z"}},
    };
    for (const std::vector<Step>& steps : cases) {
        TFlog window;
        window.show();
        QPlainTextEdit alone;  // takes each text at once, as the text box of the log once did
        for (const Step& step : steps) {
            const QString text = QString::fromUtf8(step.text.data(), qsizetype(step.text.size()));
            if (step.kind == Clear) {
                window.ClearLines();
                alone.clear();
            } else if (step.kind == Add || window.Lines().empty()) {
                window.AddLine(step.text);
                alone.appendPlainText(text);
            } else {
                window.ContinueLine(step.text);
                QTextCursor end(alone.document());
                end.movePosition(QTextCursor::End);
                end.insertText(text);
            }
        }
        SCOPED_TRACE(alone.toPlainText().toStdString());
        EXPECT_TRUE(
            WaitUntil([&] { return window.Clog->toPlainText() == alone.toPlainText(); }, 5000))
            << window.Clog->toPlainText().toStdString();
        EXPECT_EQ(window.Clog->document()->blockCount(), alone.document()->blockCount());
    }
}

// Thousands of texts added to one line cost the text box one insertion, not
// one each (each of which laid the whole line out again); the text box shows
// them as soon as the event loop comes round, or, without it, when the log
// paints again a while after it last did.
TEST(LogWindow, ManyTextsOnOneLineReachTheTextBoxInOneInsertion) {
    ScratchCurrentFolder folder;
    TFlog window;
    window.show();
    int insertions = 0;
    QObject::connect(window.Clog->document(), &QTextDocument::contentsChange,
                     [&insertions](int, int, int) { ++insertions; });
    window.AddLine("Parsing");
    for (int i = 0; i < 10000; ++i) window.ContinueLine(">.");
    EXPECT_EQ(insertions, 0);

    std::string expected = "Parsing";
    for (int i = 0; i < 10000; ++i) expected += ">.";
    EXPECT_TRUE(
        WaitUntil([&] { return window.Clog->toPlainText().size() == qsizetype(expected.size()); }));
    EXPECT_EQ(window.Clog->toPlainText().toStdString(), expected);
    EXPECT_EQ(insertions, 1);

    // No event loop: a paint that comes long enough after the last one shows
    // what was written since.
    window.RepaintNow();
    std::this_thread::sleep_for(std::chrono::milliseconds(TFlog::kShowInterval + 20));
    window.AddLine("Done");
    window.RepaintNow();
    EXPECT_EQ(window.Clog->toPlainText().toStdString(), expected + "\nDone");

    // The text box keeps the newest line in sight.
    for (int i = 0; i < 200; ++i) window.AddLine("line " + std::to_string(i));
    const QScrollBar& bar = *window.Clog->verticalScrollBar();
    EXPECT_TRUE(WaitUntil([&] { return window.Clog->document()->blockCount() == 202; }));
    EXPECT_GT(bar.maximum(), 0);
    EXPECT_EQ(bar.value(), bar.maximum());
}

// A position file that holds no number, or cannot be read, is reported (in a
// box and on standard error, naming the file) and the log opens its window
// all the same, with the values read before the fault.
TEST(LogWindow, ADamagedOrUnreadablePositionFileIsReportedAndTheWindowOpens) {
    ScratchCurrentFolder folder;
    WriteWholeFile("dolog.txt", "1");
    const std::string file = (std::filesystem::current_path() / "flog.ini").string();
    const struct {
        std::function<void()> make;
        std::string message;
        int left;
    } cases[] = {
        {[] { WriteWholeFile("flog.ini", "[Location]\r\nLeft=12\r\nTop=abc\r\n"); },
         "'abc' is not a valid integer value\nin file \"" + file +
             "\", section \"location\", key \"top\"",
         12},
        {[] { std::filesystem::create_symlink("/proc/self/mem", "flog.ini"); },
         "Cannot read file \"flog.ini\". Input/output error", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::filesystem::remove("flog.ini");
        c.make();
        ScriptedDialogs dialogs;
        dialogs.Answer(DialogButton::Ok);
        MLog log;
        testing::internal::CaptureStderr();
        log.Start(1);
        const std::string errors = testing::internal::GetCapturedStderr();
        std::filesystem::remove("flog.ini");  // the window writes its place at the end

        ASSERT_EQ(dialogs.Calls().size(), 1u);
        EXPECT_EQ(dialogs.Calls()[0].type, DialogKind::Error);
        EXPECT_EQ(dialogs.Calls()[0].text, c.message);
        // (the off-screen platform adds notes of its own as the window shows)
        EXPECT_TRUE(errors.starts_with(c.message + "\n")) << errors;
        ASSERT_NE(log.Window(), nullptr);
        EXPECT_TRUE(log.Window()->isVisible());
        EXPECT_EQ(log.Window()->x(), c.left);
        log.Add("written", 1);
        EXPECT_EQ(log.Window()->Lines(), std::vector<std::string>{"written"});
    }
}

TEST(LogWindow, ComesBackWhereItWasLeftAndClosingOnlyHides) {
    ScratchCurrentFolder folder;
    QPoint position;
    {
        TFlog window;
        window.show();
        window.setGeometry(40, 50, 500, 300);
        position = window.pos();  // the frame's corner
        window.AddLine("kept");
        window.close();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.Lines().size(), 1u);
    }
    TFlog again;
    EXPECT_EQ(again.pos(), position);
    EXPECT_EQ(again.size(), QSize(500, 300));
}

}  // namespace
