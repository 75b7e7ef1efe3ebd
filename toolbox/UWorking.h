#pragma once

#include <QWidget>

class QCloseEvent;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

// The progress window that the progress tracker drives: a caption, a bar, the
// elapsed and the estimated remaining time, and a Stop button. It is created
// once, hidden, and reused by every long operation.
class TFWorking : public QWidget {
    Q_OBJECT

public:
    explicit TFWorking(QWidget* parent = nullptr);

    // The window's controls, owned by the window through PData.
    QFrame* PData = nullptr;
    QLabel* LCaption = nullptr;
    QProgressBar* Progressbar1 = nullptr;
    QLabel* LElapsed = nullptr;
    QLabel* LRemaining = nullptr;
    QPushButton* BStop = nullptr;

    // Asks the running operation to stop: sets Progress->Stopped when Progress
    // exists, and greys the Stop button out, painted so at once.
    void BStopClick();
    // Closing the window only hides it; it is never destroyed by a close.
    void FormClose(QCloseEvent* event);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
};
