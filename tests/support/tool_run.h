// Running the gaugebench program as a user does, and reading what it wrote.
#pragma once

#include <string>
#include <vector>

#include "text_lines.h"

struct ToolResult {
    unsigned long exit_code = 0;  // 0xFFFFFFFF if it could not start or did not end in time
    std::string out, err;
    double seconds = 0;
};

// How long one run of the program may take before it is ended and reported.
constexpr unsigned long tool_run_limit_ms = 180000;

// Runs `tool` with `args` (UTF-8, handed over in UTF-16 through
// CreateProcessW); its output is collected, as bytes, from temporary files.
ToolResult run_tool(const std::string &tool, const std::vector<std::string> &args);

// Runs `tool` once with each list of arguments, up to `at_once` runs at the
// same time, each under the limit above; the results in the order of the lists.
std::vector<ToolResult> run_tools_together(const std::string &tool,
                                           const std::vector<std::vector<std::string>> &arg_lists,
                                           size_t at_once);

// The same, each run with the variables of its own list ("NAME=value", UTF-8)
// set in its environment over the test's own, so that runs that differ by
// a variable go at once.
std::vector<ToolResult> run_tools_together(const std::string &tool,
                                           const std::vector<std::vector<std::string>> &arg_lists,
                                           const std::vector<std::vector<std::string>> &environments,
                                           size_t at_once);

// The command line that runs `tool` with `args`, each quoted as the C
// run-time's parser undoes it.
std::string tool_command_line(const std::string &tool, const std::vector<std::string> &args);

// UTF-8 to UTF-16, for the wide calls of a test that names files in any script.
std::wstring utf16(const std::string &utf8);

// The lines of a text, without their line ends: the tool's own reading.
using gaugebench::lines_of;

// True if `text` holds `part`.
inline bool holds(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}
