#include "Uflog.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "Utools.h"
#include "platform/Dialogs.h"

namespace {

QString FromBytes(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Bytes below 128 without a carriage return: the same characters in any
// encoding the text box could be given, and no line break to mend.
bool IsPlainAscii(std::string_view text) {
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return (static_cast<unsigned char>(c) & 0x80) || c == '\r'; });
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

    showTimer_ = new QTimer(this);
    showTimer_->setSingleShot(true);
    showTimer_->setInterval(kShowInterval);
    connect(showTimer_, &QTimer::timeout, this, [this] {
        ShowPending();
        Clog->viewport()->update();
    });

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

void TFlog::AddLine(std::string_view text) {
    lines_.emplace_back(text);
    // As the text box appends a line: a new block, unless it holds no text at all.
    if (!unshown_.isEmpty() || !Clog->document()->isEmpty()) unshown_ += QChar('\n');
    Pending(text);
}

void TFlog::ContinueLine(std::string_view text) {
    if (lines_.empty()) {
        AddLine(text);
        return;
    }
    lines_.back() += text;
    unshownContinues_ = true;
    Pending(text);
}

void TFlog::Pending(std::string_view text) {
    if (IsPlainAscii(text)) {
        unshown_ += QLatin1String(text.data(), static_cast<qsizetype>(text.size()));
    } else {
        // Each text decoded on its own, as the text box took it. The box takes
        // "\r\n" and a lone "\r" as one line break each, within one insertion:
        // joined to the next text, a "\r" must not meet its "\n".
        QString decoded = FromBytes(text);
        decoded.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        decoded.replace(QChar('\r'), QChar('\n'));
        unshown_ += decoded;
    }
    if (!showTimer_->isActive()) showTimer_->start();
}

void TFlog::ShowPending() {
    if (unshown_.isEmpty()) return;
    QScrollBar& bar = *Clog->verticalScrollBar();
    const bool atBottom = bar.value() == bar.maximum();
    // One insertion, whose lines the text box lays out only as they are shown.
    QTextCursor end(Clog->document());
    end.movePosition(QTextCursor::End);
    end.insertText(unshown_);
    if (atBottom || unshownContinues_) bar.setValue(bar.maximum());
    unshown_.clear();
    unshownContinues_ = false;
}

void TFlog::ClearLines() {
    lines_.clear();
    unshown_.clear();
    unshownContinues_ = false;
    Clog->clear();
}

void TFlog::RepaintNow() {
    if (sinceShown_.isValid() && sinceShown_.elapsed() < kShowInterval) return;
    ShowPending();
    Clog->viewport()->repaint();
    sinceShown_.start();
}
