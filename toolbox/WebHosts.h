#pragma once

#include <string_view>

// The outside hosts whose addresses TrimWebAddress brings to one host key.

// First blog host, home form: its blogs' keys end in it; a blog on the bare
// domain is addressed as "/posts/?weblog=<name>".
inline constexpr std::string_view FirstBlogHome = "weblogly.com";
// First blog host, other form: the same blogs under another top-level domain.
inline constexpr std::string_view FirstBlogOther = "weblogly.net";
// Second blog host, home form.
inline constexpr std::string_view SecondBlogHome = "diaryhub.com";
// Second blog host, other form.
inline constexpr std::string_view SecondBlogOther = "diaryhub.de";
// Image host: its picture servers are named "<server>.picshelf.<top-level domain>".
inline constexpr std::string_view ImageHostName = "picshelf";
// The feed service's feed server; its redirection addresses carry "~r" in their path.
inline constexpr std::string_view FeedServerHost = "feeds.feedburner.com";
