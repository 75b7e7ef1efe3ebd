#include "VirtualDisplay.h"

VirtualDisplay::VirtualDisplay() {
    // -displayfd: the server picks a free display number and writes it, so
    // that tests running side by side never share one.
    server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    std::string number;
    while (number.find('\n') == std::string::npos && server_.waitForReadyRead(10000))
        number += server_.readAllStandardOutput().toStdString();
    if (number.find('\n') != std::string::npos) name_ = ":" + number.substr(0, number.find('\n'));
}

VirtualDisplay::~VirtualDisplay() {
    server_.terminate();
    server_.waitForFinished(10000);
}
