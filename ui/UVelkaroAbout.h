#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// The about box: the product title, the release date, the application's icon,
// a copying notice and a contact line that opens the product page in the user's
// web browser. Shown modally, e.g. (new TFVelkaroAbout())->exec(); it frees
// itself when closed (OK or the close box). Esc does not close it.
class TFVelkaroAbout : public QDialog {
    Q_OBJECT

public:
    explicit TFVelkaroAbout(QWidget* owner = nullptr);

    QPushButton* COK;
    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* CName;
    QLabel* CVersion;
    QLabel* CNotice;
    QLabel* Comments;
    QLabel* Label1;

protected:
    // Keeps Esc from closing the box: it has no cancel button.
    void keyPressEvent(QKeyEvent* event) override;
    // Turns a click on the contact line into Label1Click.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupControls();
    void FormCreate();
    void COKClick();
    void Label1Click();
};
