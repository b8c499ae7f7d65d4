// What a module printed on its standard output and error, as the tool shows
// it: on standard error behind the module's name, and in a JSON report as
// members of their own. Only the first bytes are kept; the count says how
// many there were in all.
#pragma once

#include <string>

namespace gaugebench {

// How much of a module's output is kept and shown.
inline constexpr size_t printed_kept_limit = 65536;

struct PrintedText {
    std::string kept;             // the first printed_kept_limit bytes at most
    unsigned long long total = 0; // every byte it printed
    bool empty() const { return total == 0; }
};

// "NAME printed: LINE" for each line it printed (control bytes as \xNN),
// then "NAME printed N bytes more, not shown" past the bound; "" for nothing.
std::string printed_lines(const std::string &name, const PrintedText &printed);

// A JSON object's text with the members "printed" (the bytes kept) and
// "printed_bytes" (the count) added at its end; as it was for nothing.
std::string with_printed_members(const std::string &object, const PrintedText &printed);

} // namespace gaugebench
