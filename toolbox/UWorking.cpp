#include "UWorking.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "UProgress.h"

// ---- Layout ----------------------------------------------------------------

namespace {

// The client area as designed; every operation sets the height again when it starts.
constexpr int kDesignedWidth = 345;
constexpr int kDesignedHeight = 137;
// Character height of the window's text, in pixels.
constexpr int kFontPixels = 11;

QLabel* NewLabel(QWidget* parent, const char* name, QRect geometry, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

}  // namespace

TFWorking::TFWorking(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    CreateControls();
    connect(BStop, &QPushButton::clicked, this, &TFWorking::BStopClick);
}

void TFWorking::CreateControls() {
    setObjectName("FWorking");
    QFont text = font();
    text.setPixelSize(kFontPixels);
    setFont(text);
    resize(kDesignedWidth, kDesignedHeight);

    PData = new QFrame(this);
    PData->setObjectName("PData");
    PData->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    PData->setGeometry(rect());

    LCaption = NewLabel(PData, "LCaption", {2, 10, 341, 13}, Qt::AlignHCenter);

    Progressbar1 = new QProgressBar(PData);
    Progressbar1->setObjectName("Progressbar1");
    Progressbar1->setGeometry(6, 40, 329, 16);
    Progressbar1->setTextVisible(false);

    LElapsed = NewLabel(PData, "LElapsed", {6, 62, 311, 13}, Qt::AlignLeft);
    LRemaining = NewLabel(PData, "LRemaining", {6, 81, 311, 13}, Qt::AlignLeft);

    BStop = new QPushButton("Stop", PData);
    BStop->setObjectName("BStop");
    BStop->setGeometry(134, 100, 75, 25);
}

// The panel fills the whole window, whatever height the current operation gives it.
void TFWorking::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PData->setGeometry(rect());
}

// ---- Behaviour -------------------------------------------------------------

// The operation reads the flag only after the member or the listing page it is
// reading, which can take many downloads: the button greys out at once, so the
// user sees that the press was taken and does not press again, or end the
// program. The next operation's start gives it back.
void TFWorking::BStopClick() {
    if (!Progress) return;
    Progress->Stopped = true;
    BStop->setEnabled(false);
    BStop->repaint();
}

// An accepted close of a window without WA_DeleteOnClose hides it and keeps it.
void TFWorking::FormClose(QCloseEvent* event) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    event->accept();
}

void TFWorking::closeEvent(QCloseEvent* event) {
    FormClose(event);
}
