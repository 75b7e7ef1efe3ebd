#include "WindowTitle.h"

#include <qpa/qplatformwindow.h>

#include <QWidget>
#include <QWindow>

namespace {

// Reaches the rule by which a platform window formats the title it shows.
struct PlatformTitles : QPlatformWindow {
    using QPlatformWindow::formatWindowTitle;
};

}  // namespace

std::string WindowManagerTitle(const QWidget* widget) {
    const QWindow* window = widget->window()->windowHandle();
    if (!window) return {};
    // The separator of Qt's X11 platform: an em dash between blanks.
    return PlatformTitles::formatWindowTitle(window->title(), QString::fromUtf8(" \xe2\x80\x94 "))
        .toStdString();
}
