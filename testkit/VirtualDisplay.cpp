#include "VirtualDisplay.h"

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
