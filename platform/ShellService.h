#pragma once

#include <string>

// Hands a document or web address to the desktop, which opens it with the
// user's chosen program (the default web browser for an address). The opener
// runs as its own process, started without a shell, so the target is one
// argument whatever characters it holds. True when the opener was started.
bool OpenWithDesktop(const std::string& target);
