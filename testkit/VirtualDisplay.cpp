#include "VirtualDisplay.h"

#include <cstdlib>

VirtualDisplay::VirtualDisplay() {
    // -displayfd: the server picks a free display number and writes it, so
    // that tests running side by side never share one.
    server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    QByteArray number;
    while (!number.contains('\n') && server_.waitForReadyRead(10000))
        number += server_.readAllStandardOutput();
    if (number.contains('\n')) name_ = (':' + number.left(number.indexOf('\n'))).toStdString();
}

VirtualDisplay::~VirtualDisplay() {
    server_.terminate();
    server_.waitForFinished(10000);
}

std::map<std::string, std::string> VirtualDisplay::OnDisplay(const std::string& display) {
    // In the sanitizer build: the libraries of Qt's X platform keep memory to
    // the end that the leak check cannot trace to a stack; the runs on the
    // offscreen platform keep the leak check.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string sanitizer = asan ? asan : "";
    if (!sanitizer.empty()) sanitizer += ':';
    sanitizer += "detect_leaks=0";
    return {{"DISPLAY", display}, {"QT_QPA_PLATFORM", "xcb"}, {"ASAN_OPTIONS", sanitizer}};
}
