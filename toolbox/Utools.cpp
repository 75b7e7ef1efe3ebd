#include "Utools.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>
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

namespace {

// How far apart two rectangles lie: the gaps between them across and down,
// added up; 0 when they meet.
int Gap(const QRect& a, const QRect& b) {
    return std::max({0, b.left() - a.right(), a.left() - b.right()}) +
           std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
}

long long Area(const QRect& rect) {
    return rect.isEmpty() ? 0 : static_cast<long long>(rect.width()) * rect.height();
}

// A position stored under another screen setup (a monitor since removed, a
// lower resolution) can leave a window out of the user's reach. A window whose
// frame no screen's available area holds whole is brought onto the nearest one
// (the one it overlaps most, or, off every screen, the closest), made smaller
// where it is larger than that area, but never below its least size.
void BringOntoScreen(QWidget* form) {
    const QRect frame = form->frameGeometry();
    const QScreen* nearest = nullptr;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        if (area.contains(frame)) return;
        const QRect best = nearest ? nearest->availableGeometry() : QRect();
        const long long overlap = Area(area.intersected(frame));
        const long long bestOverlap = Area(best.intersected(frame));
        if (!nearest || overlap > bestOverlap ||
            (overlap == bestOverlap && Gap(area, frame) < Gap(best, frame)))
            nearest = screen;
    }
    if (!nearest) return;
    const QRect area = nearest->availableGeometry();
    // The frame's title bar and borders around the window's own area.
    const QSize borders = frame.size() - form->size();
    // A layout's least size holds from the window's first show on.
    const QSize least =
        form->minimumSize().expandedTo(form->layout() ? form->minimumSizeHint() : QSize());
    const QSize size(
        std::max(std::min(frame.width(), area.width()) - borders.width(), least.width()),
        std::max(std::min(frame.height(), area.height()) - borders.height(), least.height()));
    form->resize(size);
    // Still too large for the area (its least size): its top left corner, with
    // the title bar, stays on the screen.
    const QSize outer = size + borders;
    form->move(std::max(area.left(), std::min(frame.left(), area.right() + 1 - outer.width())),
               std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - outer.height())));
}

// The window manager's frame is known only once the window shows, framed: a
// window fitted to the screen's edge before then would reach beyond it by its
// title bar and borders. Fits the window once more, frame and all, at the
// first move or resize that shows the frame.
class FitOnceFramed : public QObject {
public:
    explicit FitOnceFramed(QWidget* form) : QObject(form), form_(form) {
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const bool placed = event->type() == QEvent::Show || event->type() == QEvent::Move ||
                            event->type() == QEvent::Resize;
        if (placed && form_->isVisible() && form_->frameGeometry() != form_->geometry()) {
            form_->removeEventFilter(this);
            BringOntoScreen(form_);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* form_;
};

}  // namespace

void LoadFormLocation(QWidget* form) {
    Mini store;
    store.LoadFromFile(LocationFileName(form));
    form->move(store.ReadInteger("Location", "Left", form->x()), form->y());
    form->move(form->x(), store.ReadInteger("Location", "Top", form->y()));
    form->resize(store.ReadInteger("Location", "Width", form->width()), form->height());
    form->resize(form->width(), store.ReadInteger("Location", "Height", form->height()));
    if (store.FindSection("Location")) {
        BringOntoScreen(form);
        if (form->isWindow()) new FitOnceFramed(form);
    }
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
