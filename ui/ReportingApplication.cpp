#include "ReportingApplication.h"

#include <cstdio>

#include "platform/Dialogs.h"

ReportingApplication::ReportingApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ReportingApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {  // the platform's Exception among them
        HandleException(error);
    }
    return false;
}

namespace {

// Platforms on which nobody sees a window: tests and runs without a desktop.
bool HasDisplay() {
    const QString platform = QGuiApplication::platformName();
    return !platform.isEmpty() && platform != QLatin1String("offscreen") &&
           platform != QLatin1String("minimal");
}

}  // namespace

void HandleException(const std::exception& error) noexcept {
    ReportError(error);
}

void ShowFatalError(const std::exception& error) noexcept {
    if (QCoreApplication::instance() && HasDisplay())
        ReportError(error);
    else
        std::fprintf(stderr, "%s\n", error.what());
}
