#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QFrame;
class QPlainTextEdit;
class QPushButton;

// The log window: a small stay-on-top tool window holding the log's lines.
// Its lines are kept as the bytes the log wrote; the text box shows them.
// Closing the window only hides it.
class TFlog : public QWidget {
    Q_OBJECT

public:
    TFlog();
    ~TFlog() override;

    const std::vector<std::string>& Lines() const { return lines_; }
    void AddLine(const std::string& text);
    // Appends Text to the last line, or makes it the first line of an empty window.
    void ContinueLine(const std::string& text);
    void ClearLines();
    // Paints the text box now rather than when the event loop comes round.
    void RepaintNow();

    QFrame* ControlBar1;
    QPushButton* BitBtn1;
    QPlainTextEdit* Clog;

public slots:
    void BitBtn1Click();

private:
    void FormCreate();
    void FormDestroy();

    std::vector<std::string> lines_;
};
