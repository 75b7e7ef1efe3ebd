/*
 * GoogleTest checks of the about box. Each test shows a fresh TFVelkaroAbout modally through Run,
 * whose steps run inside the box's own event loop. The fixture sets the edition and application
 * icon first and shuts the engine down after. ScriptedDialogs records any dialog the box raises,
 * and FakeOpener records what the contact line asks the desktop to open.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "engine/UVelkaro.h"
#include "testkit/FakeOpener.h"
#include "testkit/ScriptedDialogs.h"
#include "toolbox/Utools.h"
#include "ui/Pictures.h"
#include "ui/UVelkaroAbout.h"

namespace {

class AboutBox : public ::testing::Test {
protected:
    AboutBox() {
        SetEdition(1);
        QApplication::setWindowIcon(ApplicationIcon());
    }
    ~AboutBox() override {
        QApplication::setWindowIcon(QIcon());
        UVelkaroShutDown();
    }

    // Shows a new box modally, as the browser window's about button does:
    // Steps act on it while it is open, then OK closes it unless the steps did.
    // Returns whether the box was freed once it closed.
    bool Run(const std::function<void(TFVelkaroAbout&)>& steps) {
        QPointer<TFVelkaroAbout> box = new TFVelkaroAbout();
        // A zero-delay timer makes the steps run once exec() has started the modal loop. Called
        // directly, they would run before the box is shown, and exec() would then block with
        // nothing to close it.
        QTimer::singleShot(0, [&] {
            steps(*box);
            // The QPointer goes null if the steps already closed and freed the box, so OK is
            // clicked only on a box that still exists and is open.
            if (box && box->isVisible()) QTest::mouseClick(box->COK, Qt::LeftButton);
        });
        box->exec();
        // A null pointer here means the box was deleted by the time exec() returned, which every
        // test expects of a closed box.
        return box.isNull();
    }

    // Records each dialog call, so a test can check that nothing was reported to the user.
    ScriptedDialogs dialogs_;
};

TEST_F(AboutBox, ShowsTheTitleTheReleaseDateAndTheIcon) {
    EXPECT_TRUE(Run([](TFVelkaroAbout& box) {
        EXPECT_EQ(box.objectName(), "FVelkaroAbout");
        EXPECT_EQ(box.windowTitle(), "About");
        EXPECT_EQ(box.size(), QSize(313, 174));
        // Equal minimum and maximum sizes mean the box cannot be resized.
        EXPECT_EQ(box.minimumSize(), box.maximumSize());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Allows two pixels of rounding when the box is centred on the primary screen.
        EXPECT_LE((box.frameGeometry().center() - screen.center()).manhattanLength(), 2);

        EXPECT_EQ(box.CName->text(), "Velkaro 2.3");
        EXPECT_EQ(box.CName->font().pixelSize(), 16);
        EXPECT_EQ(box.CVersion->text(), "6 April 2009");
        EXPECT_EQ(box.Comments->text(), "For more information please contact:");
        EXPECT_FALSE(box.CNotice->text().isEmpty());
        EXPECT_FALSE(box.CNotice->text().contains('\n'));
        // The notice must fit on one line within Panel1's contents.
        EXPECT_LE(box.CNotice->geometry().right(), box.Panel1->contentsRect().right());
        EXPECT_EQ(box.ProgramIcon->pixmap().toImage(), ApplicationIcon().pixmap(32, 32).toImage());

        struct Place {
            QWidget* control;
            QPoint at;
        };
        for (const Place& place :
             {Place{box.Panel1, {8, 8}}, Place{box.ProgramIcon, {8, 8}}, Place{box.CName, {46, 8}},
              Place{box.CVersion, {46, 33}}, Place{box.CNotice, {8, 52}},
              Place{box.Comments, {8, 76}}, Place{box.Label1, {8, 100}}})
            EXPECT_EQ(place.control->pos(), place.at) << place.control->objectName().toStdString();
        EXPECT_EQ(box.COK->geometry(), QRect(230, 143, 75, 25));
        EXPECT_EQ(box.COK->text(), "OK");
    }));
}

TEST_F(AboutBox, OkHasTheFocusAndEscDoesNotClose) {
    EXPECT_TRUE(Run([](TFVelkaroAbout& box) {
        EXPECT_EQ(box.focusWidget(), box.COK);
        // Escape must leave the box open, while Return on the focused OK closes it.
        QTest::keyClick(&box, Qt::Key_Escape);
        EXPECT_TRUE(box.isVisible());
        QTest::keyClick(box.COK, Qt::Key_Return);
        EXPECT_FALSE(box.isVisible());
    }));
}

TEST_F(AboutBox, TheCloseBoxFreesItAndTheNextOneIsFilledAnew) {
    EXPECT_TRUE(Run([](TFVelkaroAbout& box) { box.close(); }));
    // The second box must show the changed title, so the title is read each time a box is built.
    ProgramTitle = "Velkaro 9.9";
    EXPECT_TRUE(Run([](TFVelkaroAbout& box) { EXPECT_EQ(box.CName->text(), "Velkaro 9.9"); }));
}

TEST_F(AboutBox, TheContactLineOpensTheProductPageAndTheBoxStaysOpen) {
    FakeOpener opener;
    Run([&](TFVelkaroAbout& box) {
        EXPECT_EQ(box.Label1->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_TRUE(box.Label1->font().underline());
        EXPECT_EQ(box.Label1->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        QTest::mouseClick(box.Label1, Qt::LeftButton);
        EXPECT_TRUE(box.isVisible());
    });
    // The opener records each target followed by a newline.
    EXPECT_EQ(opener.WaitForRecord(), ProductPage + "\n");
}

TEST_F(AboutBox, AContactLineTheDesktopRefusesIsNotReported) {
    FakeOpener opener;
    // The desktop opener refuses a target that would read as one of its options.
    ProductPage = "--refused";
    Run([](TFVelkaroAbout& box) {
        QTest::mouseClick(box.Label1, Qt::LeftButton);
        EXPECT_TRUE(box.isVisible());
    });
    // A refused target must raise no dialog at all.
    EXPECT_TRUE(dialogs_.Calls().empty());
}

}  // namespace
