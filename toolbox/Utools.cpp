#include "Utools.h"

#include <QWidget>
#include <filesystem>

#include "UIni.h"
#include "platform/AsciiCase.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"
#include "platform/ShellService.h"

std::string TempFolder;
std::string TempHtmlFile;
std::string ProductPage;

std::string MakeExeFolder(const std::string& name) {
    const std::string path = ProgramFolder() + name + "/";
    std::error_code error;
    // Another start may make the folder at the same moment: only a folder that
    // is still missing after the attempt is a failure.
    if (!std::filesystem::is_directory(path, error) &&
        !std::filesystem::create_directory(path, error) &&
        !std::filesystem::is_directory(path, error))
        throw ECreateFolderError("Cannot create the " + name + " directory at \"" + path + "\".");
    return path;
}

std::string TempPath(const std::string& name) {
    return TempFolder + name;
}

bool ShellOpen(const std::string& target) {
    return OpenWithDesktop(target);
}

namespace {

std::string LocationFileName(const QWidget* form) {
    return LowerCase(form->objectName().toStdString()) + ".ini";
}

}  // namespace

// Width and height are the client area's: a window's frame is known only once
// it is shown, so restoring an outer size at creation would grow it every run.
void SaveFormLocation(const QWidget* form) {
    Mini store;
    store.WriteInteger("Location", "Left", form->x());
    store.WriteInteger("Location", "Top", form->y());
    store.WriteInteger("Location", "Width", form->width());
    store.WriteInteger("Location", "Height", form->height());
    store.SaveToFile(LocationFileName(form));
}

void LoadFormLocation(QWidget* form) {
    Mini store;
    store.LoadFromFile(LocationFileName(form));
    form->move(store.ReadInteger("Location", "Left", form->x()), form->y());
    form->move(form->x(), store.ReadInteger("Location", "Top", form->y()));
    form->resize(store.ReadInteger("Location", "Width", form->width()), form->height());
    form->resize(form->width(), store.ReadInteger("Location", "Height", form->height()));
}

void UtoolsStartUp() {
    TempFolder = MakeExeFolder("temp");
    MakeExeFolder("data");
    MakeExeFolder("_backup");
    MakeExeFolder("report");
    TempHtmlFile = TempPath(TempHtmlName);
    // A start killed during a download left its scratch file behind.
    RemoveScratchLeftovers(TempHtmlFile);
}

void UtoolsShutDown() {
    TempFolder.clear();
    TempHtmlFile.clear();
    ProductPage.clear();
}
