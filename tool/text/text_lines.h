// A text's lines, as a file or a program's output holds them.
#pragma once

#include <string>
#include <vector>

namespace gaugebench {

// The lines of `text`, each without its line end ("\n" or "\r\n"); a last
// line without one counts, an empty text has none.
std::vector<std::string> lines_of(const std::string &text);

} // namespace gaugebench
