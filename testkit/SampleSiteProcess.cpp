/*
 * Starts the sample site program on the sample folder and takes its first output line, trimmed, as
 * the address when it arrives within ten seconds.
 */
#include "SampleSiteProcess.h"

#include <fstream>
#include <sstream>

SampleSiteProcess::SampleSiteProcess() {
    site_.start(VELKARO_SAMPLE_SITE, {VELKARO_SAMPLE_FOLDER});
    if (site_.waitForReadyRead(10000)) address_ = site_.readLine().trimmed().toStdString();
}

SampleSiteProcess::~SampleSiteProcess() {
    site_.kill();
    site_.waitForFinished();
}

std::string SampleSiteProcess::SettingsFile() const {
    std::ifstream file(VELKARO_SAMPLE_FOLDER "/Info.ini", std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    std::string text = content.str();
    const std::string mark = "@ADDRESS@";
    // Each search starts from the beginning, so every "@ADDRESS@" is replaced; an empty address
    // just removes the marks.
    for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
        text.replace(at, mark.size(), address_);
    return text;
}
