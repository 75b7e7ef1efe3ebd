#pragma once

#include <QProcess>
#include <string>

// The sample site (tests/fixtures/sample-site), served by velkaro-sample-site
// on 127.0.0.1 for as long as this lives. Address is "http://127.0.0.1:<port>/",
// or empty when the site did not start.
class SampleSiteProcess {
public:
    SampleSiteProcess();
    ~SampleSiteProcess();
    SampleSiteProcess(const SampleSiteProcess&) = delete;
    SampleSiteProcess& operator=(const SampleSiteProcess&) = delete;

    std::string Address() const { return address_; }
    // The sample site's settings file with the site's address filled in.
    std::string SettingsFile() const;

private:
    QProcess site_;
    std::string address_;
};
