/*
 * Checks that SettingsFileText rebuilds the sample settings text exactly. A site given alone
 * yields three sections with zero counts, CRLF line ends and a blank line after each section.
 */
#include <gtest/gtest.h>

#include "testkit/SampleSettings.h"
#include "testkit/SettingsFile.h"

namespace {

TEST(SettingsFileText, WritesTheFileAsTheProgramWritesIt) {
    // Section names in lower case, a member without links, an empty Last.
    const std::string site = "http://quandelor.invalid/";
    EXPECT_EQ(SettingsFileText(
                  site, {{"Pia", {site + "p/2", site + "p/1"}, site + "p/2"}, {"olaf", {}, ""}},
                  {"blog.invalid"}, {site + "s/1"}),
              kSampleSettings);
    EXPECT_EQ(SettingsFileText(site), "[quandelor]\r\naddress=" + site +
                                          "\r\n\r\n[users]\r\ncount=0\r\n\r\n"
                                          "[sites]\r\nurl_count=0\r\nlinks_count=0\r\n\r\n");
}

}  // namespace
