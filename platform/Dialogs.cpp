/*
 * Implements the Dialogs interface with Qt message and input boxes, and lets a DialogsOverride put
 * another implementation in its place. CurrentDialogs answers with the installed set when there is
 * one, otherwise with one QtDialogs kept for the rest of the run. Show runs a modal QMessageBox
 * over the active window and maps the clicked button back. Overrides nest: each restores the
 * pointer it replaced, so they must end in reverse order of creation.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "ApplicationTitle.h"

namespace {

bool Offers(const std::vector<DialogButton>& buttons, DialogButton button) {
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

QMessageBox::StandardButton ToQt(DialogButton button) {
    switch (button) {
        case DialogButton::Ok:
            return QMessageBox::Ok;
        case DialogButton::Cancel:
            return QMessageBox::Cancel;
        case DialogButton::Yes:
            return QMessageBox::Yes;
        case DialogButton::No:
            return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

std::pair<QMessageBox::Icon, QString> Look(DialogKind kind) {
    switch (kind) {
        case DialogKind::Information:
            return {QMessageBox::Information, QStringLiteral("Information")};
        case DialogKind::Warning:
            return {QMessageBox::Warning, QStringLiteral("Warning")};
        case DialogKind::Error:
            return {QMessageBox::Critical, QStringLiteral("Error")};
        case DialogKind::Confirmation:
            return {QMessageBox::Question, QStringLiteral("Confirm")};
        case DialogKind::Plain:
            break;
    }
    // Plain, and any value outside the enumeration, gets no icon and the title set by
    // SetApplicationTitle as its caption.
    return {QMessageBox::NoIcon, QString::fromUtf8(ApplicationTitle())};
}

// The window the box belongs to, so it opens over it and blocks it.
QWidget* DialogParent() {
    // An open modal dialog comes first, so a box raised from within it stacks over it; with no
    // active window the parent is null and the box stands alone.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

class QtDialogs : public Dialogs {
public:
    DialogButton Message(DialogKind kind, const std::string& text,
                         const std::vector<DialogButton>& buttons) override {
        // OfferedButtons never returns an empty list, so front() always exists; it becomes the
        // button Enter presses.
        const std::vector<DialogButton> offered = OfferedButtons(buttons);
        return Show(kind, text, offered, offered.front());
    }

    DialogButton MessageWithDefault(DialogKind kind, const std::string& text,
                                    const std::vector<DialogButton>& buttons,
                                    DialogButton defaultButton) override {
        return Show(kind, text, OfferedButtons(buttons), defaultButton);
    }

    InputAnswer Input(const std::string& caption, const std::string& prompt,
                      const std::string& initial) override {
        bool ok = false;
        const QString text = QInputDialog::getText(DialogParent(), QString::fromUtf8(caption),
                                                   QString::fromUtf8(prompt), QLineEdit::Normal,
                                                   QString::fromUtf8(initial), &ok);
        // Cancel or closing the box gives back the initial text, not what was typed.
        if (!ok) return {false, initial};
        return {true, text.toStdString()};
    }

    void Beep() override { QApplication::beep(); }

private:
    static DialogButton Show(DialogKind kind, const std::string& text,
                             const std::vector<DialogButton>& offered, DialogButton defaultButton) {
        const auto [icon, caption] = Look(kind);
        QMessageBox box(icon, caption, QString::fromUtf8(text), QMessageBox::NoButton,
                        DialogParent());
        // Texts carry names the user typed; they are shown as typed, never as markup.
        box.setTextFormat(Qt::PlainText);
        for (DialogButton button : offered) box.addButton(ToQt(button));
        box.setDefaultButton(ToQt(defaultButton));
        // For example, offered {Yes, No} makes No the escape button, and offered {Ok} makes it Ok.
        box.setEscapeButton(box.button(ToQt(EscapeButton(offered))));
        box.exec();
        for (DialogButton button : offered) {
            if (box.clickedButton() == box.button(ToQt(button))) return button;
        }
        // Reached when the clicked button matches none of those offered; the answer is then the
        // one Escape gives.
        return EscapeButton(offered);
    }
};

// Set by the innermost living DialogsOverride; null when none lives, and CurrentDialogs then uses
// the Qt dialogs.
Dialogs* installed = nullptr;

}  // namespace

// Answering dialogs that do not override this ignore the default button and answer as Message
// does.
DialogButton Dialogs::MessageWithDefault(DialogKind kind, const std::string& text,
                                         const std::vector<DialogButton>& buttons, DialogButton) {
    return Message(kind, text, buttons);
}

Dialogs& CurrentDialogs() {
    static QtDialogs qtDialogs;
    return installed ? *installed : qtDialogs;
}

// previous_ may be another override's dialogs or null; the destructor puts back whichever it was.
DialogsOverride::DialogsOverride(Dialogs& dialogs) : previous_(installed) {
    installed = &dialogs;
}

DialogsOverride::~DialogsOverride() {
    installed = previous_;
}

void ReportError(const std::exception& error) noexcept {
    // Printed first, so the text is kept even when the box cannot be shown.
    std::fprintf(stderr, "%s\n", error.what());
    try {
        CurrentDialogs().Message(DialogKind::Error, error.what(), {DialogButton::Ok});
    } catch (const std::exception& reporting) {
        std::fprintf(stderr, "%s\n", reporting.what());
    }
}

std::vector<DialogButton> OfferedButtons(const std::vector<DialogButton>& buttons) {
    return buttons.empty() ? std::vector<DialogButton>{DialogButton::Ok} : buttons;
}

DialogButton EscapeButton(const std::vector<DialogButton>& buttons) {
    if (Offers(buttons, DialogButton::Cancel)) return DialogButton::Cancel;
    if (Offers(buttons, DialogButton::No)) return DialogButton::No;
    // Neither Cancel nor No: the last button, e.g. {Yes, Ok} gives Ok; an empty list gives Ok, as
    // OfferedButtons would show.
    return buttons.empty() ? DialogButton::Ok : buttons.back();
}

const char* DialogButtonName(DialogButton button) {
    switch (button) {
        case DialogButton::Ok:
            return "OK";
        case DialogButton::Cancel:
            return "Cancel";
        case DialogButton::Yes:
            return "Yes";
        case DialogButton::No:
            return "No";
    }
    return "?";
}
