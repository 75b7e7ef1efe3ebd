#include "UFVSetting.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <optional>
#include <string>

#include "engine/PageRing.h"
#include "engine/UVelkaro.h"
#include "platform/Dialogs.h"
#include "toolbox/ULog.h"
#include "toolbox/Utools.h"
#include "ui/FormStyle.h"
#include "ui/Pictures.h"
#include "ui/ReportingApplication.h"

// ---- Layout -------------------------------------------------------------------

TFVSetting::TFVSetting(QWidget* owner) : QDialog(owner) {
    SetupControls();
    ConnectHandlers();
    // However it is closed, the dialog frees itself.
    setAttribute(Qt::WA_DeleteOnClose);
}

void TFVSetting::SetupControls() {
    SetupDialogForm(*this, "FVSetting", "Settings", 500, 480);
    // Its designed place on the screen; not stored anywhere.
    move(360, 225);

    Images = {AddPicture(), DeletePicture(), MoveUpPicture(), MoveDownPicture(), FindPicture()};

    auto named = [](auto* control, const char* name, int left, int top, int width, int height) {
        control->setObjectName(name);
        control->setGeometry(
            InsideFrame(*control->parentWidget(), QRect(left, top, width, height)));
        return control;
    };
    auto toolBar = [&](QWidget* parent, const char* name, int left) {
        QToolBar* bar = named(new QToolBar(parent), name, left, 16, 455, 22);
        bar->setMovable(false);
        bar->setIconSize(QSize(16, 16));
        bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return bar;
    };

    GroupBox2 = named(new QGroupBox("Users", this), "GroupBox2", 8, 8, 481, 185);
    ToolBar1 = toolBar(GroupBox2, "ToolBar1", 10);
    CAdd = AddToolButton(ToolBar1, "CAdd", "Add", "Add a new user...", 0);
    CDelete = AddToolButton(ToolBar1, "CDelete", "Delete", "Delete this user.", 1);
    CUp = AddToolButton(ToolBar1, "CUp", "Move Up", "Move this user up.", 2);
    CDown = AddToolButton(ToolBar1, "CDown", "Move Down", "Move this user down.", 3);
    CFind = AddToolButton(ToolBar1, "CFind", "Find", "Find a user.", 4);
    CUsers = named(new QListWidget(GroupBox2), "CUsers", 10, 44, 127, 125);
    CInfo = named(new QPlainTextEdit(GroupBox2), "CInfo", 143, 44, 322, 125);
    // Tab moves on to the next control, as in every other box of the dialog.
    CInfo->setTabChangesFocus(true);

    GroupBox1 = named(new QGroupBox("Trusted Sites", this), "GroupBox1", 8, 199, 481, 185);
    ToolBar2 = toolBar(GroupBox1, "ToolBar2", 3);
    CSAdd = AddToolButton(ToolBar2, "CSAdd", "Add", "Add a new site.", 0);
    CSDelete = AddToolButton(ToolBar2, "CSDelete", "Delete", "Delete this site.", 1);
    CSUP = AddToolButton(ToolBar2, "CSUP", "Move Up", "Move this site up.", 2);
    // The lower-case hint is the program's own, as users know it: it stays.
    CSDown = AddToolButton(ToolBar2, "CSDown", "Move Down", "move this site down.", 3);
    CSFind = AddToolButton(ToolBar2, "CSFind", "Find", "Find a site.", 4);
    CSites = named(new QListWidget(GroupBox1), "CSites", 10, 44, 455, 125);
    // Three columns of equal width, filled top to bottom, scrolled sideways.
    CSites->setFlow(QListView::TopToBottom);
    CSites->setWrapping(true);
    CSites->setResizeMode(QListView::Adjust);
    CSites->setUniformItemSizes(true);
    const int columnWidth = (CSites->width() - 2 * CSites->frameWidth()) / 3;
    CSites->setGridSize(QSize(columnWidth, CSites->fontMetrics().height() + 3));

    GroupBox3 = named(new QGroupBox("Address", this), "GroupBox3", 8, 390, 484, 51);
    Eaddress = named(new QLineEdit(GroupBox3), "Eaddress", 10, 16, 374, 21);
    Button2 = named(new QPushButton("&Apply", GroupBox3), "Button2", 390, 12, 75, 25);

    // Ok is both the default button (Enter) and the cancel button (Esc, which a
    // dialog answers by closing).
    Button1 = named(new QPushButton("Ok", this), "Button1", 417, 447, 75, 25);
    Button1->setDefault(true);

    setTabOrder(CUsers, CInfo);
    setTabOrder(CInfo, Button1);
    setTabOrder(Button1, CSites);
    setTabOrder(CSites, Eaddress);
    setTabOrder(Eaddress, Button2);
}

QToolButton* TFVSetting::AddToolButton(QToolBar* bar, const char* name, const char* caption,
                                       const char* hint, int picture) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(Images[static_cast<std::size_t>(picture)]);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    // The tool buttons are used with the mouse; the keyboard goes round the lists and boxes.
    button->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(button);
    return button;
}

// Handlers that Qt calls never let an error through Qt's own code: it is
// reported, and the dialog stays open.
void TFVSetting::ConnectHandlers() {
    auto bind = [this](auto* control, auto signal, void (TFVSetting::*handler)()) {
        ConnectGuarded(control, signal, this, handler);
    };
    bind(Button1, &QPushButton::clicked, &TFVSetting::Button1Click);
    bind(Button2, &QPushButton::clicked, &TFVSetting::Button2Click);
    bind(CAdd, &QToolButton::clicked, &TFVSetting::CAddClick);
    bind(CDelete, &QToolButton::clicked, &TFVSetting::CDeleteClick);
    bind(CUp, &QToolButton::clicked, &TFVSetting::CUpClick);
    bind(CDown, &QToolButton::clicked, &TFVSetting::CDownClick);
    bind(CFind, &QToolButton::clicked, &TFVSetting::CFindClick);
    bind(CSAdd, &QToolButton::clicked, &TFVSetting::CSAddClick);
    bind(CSDelete, &QToolButton::clicked, &TFVSetting::CSDeleteClick);
    bind(CSUP, &QToolButton::clicked, &TFVSetting::CSUPClick);
    bind(CSDown, &QToolButton::clicked, &TFVSetting::CSDownClick);
    bind(CSFind, &QToolButton::clicked, &TFVSetting::CSFindClick);
    // The user's clicks and arrow keys; selections made from code keep the list quiet.
    bind(CUsers, &QListWidget::itemSelectionChanged, &TFVSetting::CUsersClick);
}

// ---- Behaviour ----------------------------------------------------------------

namespace {

int SelectedRow(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? list->row(item) : -1;
}

// Selects the row at Position, counted from 1 (none for 0), without raising
// the list's click handler. The list's own rows count from 0.
void SelectRow(QListWidget* list, int position) {
    const QSignalBlocker quiet(list);
    if (position >= 1 && position <= list->count()) {
        list->setCurrentRow(position - 1);
    } else {
        list->setCurrentRow(-1);
        list->clearSelection();
    }
}

void Refill(QListWidget* list, const StringList& rows) {
    const QSignalBlocker quiet(list);
    list->clear();
    for (const std::string& row : rows) list->addItem(QString::fromStdString(row));
}

QString Lines(const StringList& lines) {
    QStringList texts;
    for (const std::string& line : lines) texts.append(QString::fromStdString(line));
    return texts.join('\n');
}

// The text entered into an input box; nothing when the box was cancelled.
std::optional<std::string> Ask(const char* caption, const char* prompt) {
    const InputAnswer answer = CurrentDialogs().Input(caption, prompt, "");
    if (!answer.ok) return std::nullopt;
    return answer.text;
}

// The member ID an entered text stands for: stripped as the settings file's
// reading strips it, so that the ID written is the one read back at the next
// start and the member still finds its own section.
std::string MemberID(std::string_view entered) {
    return std::string(StripControls(entered));
}

// What a site is listed by: its host key. Whatever is not taken for a web
// address is listed in the cleaned form it is left in.
std::string SiteKey(std::string text) {
    TrimWebAddress(text);
    return text;
}

void Refuse() {
    CurrentDialogs().Beep();
}

void NotFound(const std::string& text) {
    CurrentDialogs().Message(DialogKind::Error, text, {DialogButton::Ok});
}

}  // namespace

int TFVSetting::UserRow() const {
    return SelectedRow(CUsers);
}
int TFVSetting::SiteRow() const {
    return SelectedRow(CSites);
}

void TFVSetting::SelectUser(int n) {
    SelectRow(CUsers, n);
    ShowUser(n);
}

void TFVSetting::SelectSite(int n) {
    SelectRow(CSites, n);
}

void TFVSetting::ShowUser(int n) {
    if (n > 0) {
        StringList lines;
        if (const MUser* member = Engine->Users->GetUser(n)) member->Display(lines);
        CInfo->setPlainText(Lines(lines));
    } else {
        Log->Add("Setting Window: No item in the list", 2);
        CInfo->clear();
    }
}

void TFVSetting::Button1Click() {
    close();
}

void TFVSetting::Button2Click() {
    // The links on the pages move with the pending links, from the address in
    // use until now: leaving a page then takes its link out of the lists, and
    // no link is shown again. An address that is not applied moves nothing,
    // and the box shows the address in use again.
    const std::string from = Engine->Address;
    const AddressChange change = Engine->setaddress(Eaddress->text().toStdString());
    if (change == AddressChange::Applied && Ring) Ring->Rebase(*Engine, from);
    if (change == AddressChange::Refused) Refuse();  // a typo the user may not have seen
    Eaddress->setText(QString::fromStdString(Engine->Address));
}

void TFVSetting::CUsersClick() {
    ShowUser(UserRow() + 1);  // row r, from 0, shows member r + 1
}

void TFVSetting::CAddClick() {
    const std::optional<std::string> entered = Ask("New User", "Enter the new user ID...");
    if (!entered) return;
    const std::string id = MemberID(*entered);
    if (Engine->Users->Find(id)) {
        Refuse();
        SelectUser(Engine->Users->IndexOf(id));  // both count from 1
        return;
    }
    Engine->Users->Add()->ID = id;
    Engine->FillSettings(this, 0, 0);
}

// The rows count from 0, the members from 1: row r shows member r + 1.
void TFVSetting::CDeleteClick() {
    const int row = UserRow();
    if (row == -1) return Refuse();
    Engine->Users->Delete(row + 1);
    Engine->FillSettings(this, 0, 0);
}

void TFVSetting::CUpClick() {
    const int row = UserRow();
    if (row < 1) return Refuse();
    Engine->Users->Move(row + 1, row);  // this row's member and the one above it
    Engine->FillSettings(this, -1, 0);
}

void TFVSetting::CDownClick() {
    const int row = UserRow();
    if (row < 0 || row > CUsers->count() - 2) return Refuse();
    Engine->Users->Move(row + 1, row + 2);  // this row's member and the one below it
    Engine->FillSettings(this, 1, 0);
}

void TFVSetting::CFindClick() {
    // The prompt's wording is the program's own, as users know it: it stays.
    const std::optional<std::string> entered = Ask("User Name", "Enter user...'s ID");
    if (!entered) return;
    const std::string id = MemberID(*entered);
    if (Engine->Users->Find(id))
        SelectUser(Engine->Users->IndexOf(id));  // both count from 1
    else
        NotFound("User '" + id + "' was not found!");
}

void TFVSetting::CSAddClick() {
    const std::optional<std::string> entered = Ask("New Site", "Enter the url of the new site...");
    if (!entered) return;
    const std::string key = SiteKey(*entered);
    const int index = Engine->Sites.IndexOf(key);  // from 0
    if (index >= 0) {
        Refuse();
        SelectSite(index + 1);  // from 1
        return;
    }
    Engine->Sites.Add(key);
    Engine->FillSettings(this, 0, 0);
}

// The site list is a text list: it counts from 0, as the rows do.
void TFVSetting::CSDeleteClick() {
    const int row = SiteRow();
    if (row == -1) return Refuse();
    Engine->Sites.Delete(row);
    Engine->FillSettings(this, 0, 0);
}

void TFVSetting::CSUPClick() {
    const int row = SiteRow();
    if (row < 1) return Refuse();
    Engine->Sites.Move(row, row - 1);
    Engine->FillSettings(this, 0, -1);
}

void TFVSetting::CSDownClick() {
    const int row = SiteRow();
    if (row < 0 || row > CSites->count() - 2) return Refuse();
    Engine->Sites.Move(row, row + 1);
    Engine->FillSettings(this, 0, 1);
}

void TFVSetting::CSFindClick() {
    const std::optional<std::string> entered = Ask("Site URL", "Enter the url of the site...");
    if (!entered) return;
    const std::string key = SiteKey(*entered);
    const int index = Engine->Sites.IndexOf(key);  // from 0
    if (index >= 0)
        SelectSite(index + 1);  // from 1
    else
        NotFound("Site '" + key + "' was not found!");
}

// ---- The engine's side of the dialog --------------------------------------------
// Declared with the engine, defined here, so the engine library itself needs no
// window code.

int MVelkaro::ShowSettings(PageRing* ring) {
    // Owned by the application rather than a window, and modal over all of them.
    auto* dialog = new TFVSetting();
    dialog->Engine = this;
    dialog->Ring = ring;
    FillSettings(dialog, 0, 0);
    dialog->SelectUser(Users->Count() > 0 ? 1 : 0);  // the first member, or none
    // The dialog frees itself as it closes; exec returns after that.
    return dialog->exec();
}

// The selected rows count from 0 (-1 for none); SelectUser and SelectSite take
// positions from 1 (0 for none).
void MVelkaro::FillSettings(TFVSetting* dialog, int usersDelta, int sitesDelta) {
    int userRow = dialog->UserRow();
    StringList ids;
    for (int i = 1; i <= Users->Count(); ++i) ids.Add(Users->GetUser(i)->ID);
    Refill(dialog->CUsers, ids);
    // A selection now past the end moves to the last row (none when the list is empty).
    if (userRow > Users->Count() - 1) userRow = Users->Count() - 1;
    dialog->SelectUser(userRow + 1 + usersDelta);

    int siteRow = dialog->SiteRow();
    Refill(dialog->CSites, Sites);
    if (siteRow > Sites.Count() - 1) siteRow = Sites.Count() - 1;
    dialog->SelectSite(siteRow + 1 + sitesDelta);

    // Whatever was typed into the address box and not applied is replaced.
    dialog->Eaddress->setText(QString::fromStdString(Address));
}
