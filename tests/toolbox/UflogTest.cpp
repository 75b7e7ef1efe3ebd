#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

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
    EXPECT_EQ(window.Clog->document()->blockCount(), 2);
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
    EXPECT_TRUE(log.Window()->Clog->toPlainText() == "next");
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
