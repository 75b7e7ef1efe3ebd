#pragma once

#include <QDialog>
#include <QIcon>
#include <vector>

class MVelkaro;
class PageRing;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolBar;
class QToolButton;

// The settings dialog: the followed members, the trusted sites and the site
// address. Every add, delete and move acts on the engine's lists at once and
// the address acts when Apply is pressed; there is no cancel, and closing
// applies and undoes nothing. The engine's next save stores what was left.
//
// MVelkaro::ShowSettings creates, fills and shows it modally; it frees itself
// when closed (Ok, Enter, Esc or the close box).
class TFVSetting : public QDialog {
    Q_OBJECT

public:
    explicit TFVSetting(QWidget* owner = nullptr);

    // N counts from 1, as the member list does; 0 selects none. SelectUser also
    // shows the member.
    void SelectUser(int n);
    void SelectSite(int n);
    // Describes member N (from 1) in CInfo; N = 0 clears CInfo and logs that nothing is selected.
    void ShowUser(int n);

    // The selected row of a list, from 0; -1 when nothing is selected.
    int UserRow() const;
    int SiteRow() const;

    MVelkaro* Engine = nullptr;  // not owned
    // The ring of pages on show, whose links move with an applied address; none
    // when no page is on show. Not owned.
    PageRing* Ring = nullptr;

    QGroupBox* GroupBox2;
    QToolBar* ToolBar1;
    QToolButton* CAdd;
    QToolButton* CDelete;
    QToolButton* CUp;
    QToolButton* CDown;
    QToolButton* CFind;
    QListWidget* CUsers;
    QPlainTextEdit* CInfo;
    QGroupBox* GroupBox1;
    QToolBar* ToolBar2;
    QToolButton* CSAdd;
    QToolButton* CSDelete;
    QToolButton* CSUP;
    QToolButton* CSDown;
    QToolButton* CSFind;
    QListWidget* CSites;
    QGroupBox* GroupBox3;
    QLineEdit* Eaddress;
    QPushButton* Button2;
    QPushButton* Button1;
    // The tool-button pictures: 0 add, 1 delete, 2 move up, 3 move down, 4 find.
    std::vector<QIcon> Images;

private:
    void SetupControls();
    QToolButton* AddToolButton(QToolBar* bar, const char* name, const char* caption,
                               const char* hint, int picture);
    void ConnectHandlers();

    void Button1Click();
    void Button2Click();
    void CAddClick();
    void CDeleteClick();
    void CUpClick();
    void CDownClick();
    void CFindClick();
    void CUsersClick();
    void CSAddClick();
    void CSDeleteClick();
    void CSUPClick();
    void CSDownClick();
    void CSFindClick();
};
