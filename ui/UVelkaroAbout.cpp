#include "UVelkaroAbout.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "engine/UVelkaro.h"
#include "toolbox/Utools.h"
#include "ui/FormStyle.h"

// ---- Layout -------------------------------------------------------------------

TFVelkaroAbout::TFVelkaroAbout(QWidget* owner) : QDialog(owner) {
    SetupControls();
    connect(COK, &QPushButton::clicked, this, &TFVelkaroAbout::COKClick);
    Label1->installEventFilter(this);
    // However it is closed, the box frees itself.
    setAttribute(Qt::WA_DeleteOnClose);
    FormCreate();
}

void TFVelkaroAbout::SetupControls() {
    SetupDialogForm(*this, "FVelkaroAbout", "About", 313, 174);
    // Not placed: a dialog without a parent window opens centred on the desktop.

    COK = new QPushButton("OK", this);
    COK->setObjectName("COK");
    COK->setGeometry(230, 143, 75, 25);
    COK->setDefault(true);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(8, 8, 297, 129);
    // A lowered outer and a raised inner bevel: an etched groove.
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName("ProgramIcon");
    ProgramIcon->setGeometry(8, 8, 32, 32);

    // Labels size themselves to their text.
    auto label = [this](const char* name, int left, int top, const QString& text) {
        auto* control = new QLabel(text, Panel1);
        control->setObjectName(name);
        control->move(left, top);
        control->adjustSize();
        return control;
    };
    CName = label("CName", 46, 8, QString());
    CName->setFont(TahomaFont(16));
    CVersion = label("CVersion", 46, 33, QString());
    CNotice = label("CNotice", 8, 52, "Copyright (C) 2009. Free to share, unchanged.");
    Comments = label("Comments", 8, 76, "For more information please contact:");
    Label1 = label("Label1", 8, 100, "The makers of Velkaro, through the product page");
    QFont link = Label1->font();
    link.setUnderline(true);
    Label1->setFont(link);
    QPalette navy = Label1->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Label1->setPalette(navy);
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->adjustSize();

    COK->setFocus();
}

// ---- Behaviour ----------------------------------------------------------------

void TFVelkaroAbout::FormCreate() {
    CName->setText(QString::fromStdString(ProgramTitle));
    CName->adjustSize();
    // The date, not the version number: that is part of the title.
    CVersion->setText(QString::fromStdString(ReleaseDate));
    CVersion->adjustSize();
    ProgramIcon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
}

void TFVelkaroAbout::COKClick() {
    close();
}

void TFVelkaroAbout::Label1Click() {
    // Whether the desktop took the request is not looked at; the box stays open.
    ShellOpen(ProductPage);
}

void TFVelkaroAbout::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFVelkaroAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            Label1->rect().contains(mouse->position().toPoint())) {
            Label1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
