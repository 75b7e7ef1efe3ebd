#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <string>
#include <string_view>
#include <vector>

class QFrame;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The log window: a small stay-on-top tool window holding the log's lines.
// Its lines are kept as the bytes the log wrote; the text box shows them.
// Closing the window only hides it.
//
// The text box is brought up to date with the lines in batches, at most every
// kShowInterval (and once that time has passed, from the event loop): a text
// box lays a line out again whenever text is added to it, so one append per
// text would cost more the longer the last line, and a repaint per text more
// than the text itself.
class TFlog : public QWidget {
    Q_OBJECT

public:
    TFlog();
    ~TFlog() override;

    static constexpr int kShowInterval = 100;  // milliseconds

    const std::vector<std::string>& Lines() const { return lines_; }
    void AddLine(std::string_view text);
    // Appends Text to the last line, or makes it the first line of an empty window.
    void ContinueLine(std::string_view text);
    void ClearLines();
    // Shows the lines written so far and paints the text box now, rather than
    // when the event loop comes round; within kShowInterval of the last time
    // it did, the event loop does it once that time has passed.
    void RepaintNow();

    QFrame* ControlBar1;
    QPushButton* BitBtn1;
    QPlainTextEdit* Clog;

public slots:
    void BitBtn1Click();

private:
    void FormCreate();
    void FormDestroy();
    // Adds Text, as the text box's own insertion would take it, to what waits
    // to be shown, and has it shown within kShowInterval.
    void Pending(std::string_view text);
    // Brings the text box up to date with the lines.
    void ShowPending();

    std::vector<std::string> lines_;
    QString unshown_;                // written, not yet in the text box
    bool unshownContinues_ = false;  // it adds to the box's last line
    QElapsedTimer sinceShown_;
    QTimer* showTimer_;
};
