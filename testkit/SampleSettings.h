#pragma once

// A settings file as the program writes it: the site, two members (one that
// has gathered nothing yet), a trusted site and one of its links.
constexpr const char* kSampleSettings =
    "[quandelor]\r\naddress=http://quandelor.invalid/\r\n\r\n"
    "[users]\r\ncount=2\r\nid1=Pia\r\nid2=olaf\r\n\r\n"
    "[pia]\r\nid=Pia\r\nold_count=2\r\nold_s1=http://quandelor.invalid/p/2\r\n"
    "old_s2=http://quandelor.invalid/p/1\r\nlast=http://quandelor.invalid/p/2\r\n\r\n"
    "[olaf]\r\nid=olaf\r\nold_count=0\r\nlast=\r\n\r\n"
    "[sites]\r\nurl_count=1\r\nurl_s1=blog.invalid\r\nlinks_count=1\r\n"
    "links_s1=http://quandelor.invalid/s/1\r\n\r\n";
