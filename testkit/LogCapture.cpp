/*
 * The level is written to dolog.txt in the scratch current folder before the log starts; Lines and
 * Text read the window of the log made here.
 */
#include "LogCapture.h"

#include "toolbox/Uflog.h"

LogCapture::LogCapture(int level) : log_(std::make_unique<MLog>()), previous_(Log) {
    WriteWholeFile("dolog.txt", std::to_string(level) + "\r\n");
    log_->Start(1);
    Log = log_.get();
}

LogCapture::~LogCapture() {
    Log = previous_;
}

const std::vector<std::string>& LogCapture::Lines() const {
    return log_->Window()->Lines();
}

std::string LogCapture::Text() const {
    std::string text;
    for (const std::string& line : Lines()) text += line + "\n";
    return text;
}
