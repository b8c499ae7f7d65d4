// Text inside the tool is UTF-8; Windows' wide calls take UTF-16. These two
// convert between them at the boundary.
#pragma once

#include <string>

namespace gaugebench {

// UTF-8 to UTF-16; an invalid sequence becomes U+FFFD.
std::wstring widen(const std::string &utf8);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string narrow(const std::wstring &utf16);
// Text in the system's ANSI code page (a module's gauge name, a panel file
// of the simulator's era) in UTF-8, as that system shows it.
std::string utf8_from_ansi(const std::string &ansi);

} // namespace gaugebench
