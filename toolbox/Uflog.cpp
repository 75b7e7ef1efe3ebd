#include "Uflog.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include "Utools.h"
#include "platform/Dialogs.h"

namespace {

QString FromBytes(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TFlog::TFlog() : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("Flog");
    setWindowTitle("Log");
    setGeometry(0, 0, 661, 146);
    QFont font("Tahoma");
    font.setPixelSize(11);
    setFont(font);

    ControlBar1 = new QFrame(this);
    ControlBar1->setObjectName("ControlBar1");
    ControlBar1->setFixedHeight(25);
    BitBtn1 = new QPushButton("Clear", ControlBar1);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(11, 2, 75, 22);

    Clog = new QPlainTextEdit(this);
    Clog->setObjectName("Clog");
    Clog->setReadOnly(true);
    Clog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Clog->setLineWrapMode(QPlainTextEdit::NoWrap);
    Clog->setUndoRedoEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ControlBar1);
    layout->addWidget(Clog);

    connect(BitBtn1, &QPushButton::clicked, this, &TFlog::BitBtn1Click);
    FormCreate();
}

TFlog::~TFlog() {
    FormDestroy();
}

// A position file that cannot be read or holds no number costs the window its
// place, not the log: the error is reported and the window opens all the same.
void TFlog::FormCreate() {
    try {
        LoadFormLocation(this);
    } catch (const std::exception& error) {
        ReportError(error);
    }
}

void TFlog::FormDestroy() {
    SaveFormLocation(this);
}

void TFlog::BitBtn1Click() {
    ClearLines();
}

void TFlog::AddLine(const std::string& text) {
    lines_.push_back(text);
    Clog->appendPlainText(FromBytes(text));
}

void TFlog::ContinueLine(const std::string& text) {
    if (lines_.empty()) {
        AddLine(text);
        return;
    }
    lines_.back() += text;
    QTextCursor end(Clog->document());
    end.movePosition(QTextCursor::End);
    end.insertText(FromBytes(text));
    Clog->verticalScrollBar()->setValue(Clog->verticalScrollBar()->maximum());
}

void TFlog::ClearLines() {
    lines_.clear();
    Clog->clear();
}

void TFlog::RepaintNow() {
    Clog->viewport()->repaint();
}
