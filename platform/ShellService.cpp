#include "ShellService.h"

#include <QProcess>
#include <QString>

bool OpenWithDesktop(const std::string& target) {
    if (target.empty()) return false;
    // "--" is not used: xdg-open takes exactly one argument, and a target that
    // begins with "-" is refused here rather than read as an option.
    if (target.front() == '-') return false;
    return QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromUtf8(target)});
}
