// A module's project file, NAME.gaugebench beside NAME.gau (or the file
// --config names): the options an author gives every call for the module,
// one a line, "#" starting a comment:
//   simulation FILE              its simulation table (relative to the file)
//   gauges DIR                   a folder to look for a panel's modules in, as
//                                --gauges (relative to the file; may repeat)
//   strict yes|no                whether a warning fails check and fuzz
//   time-limit S                 how long one call may take, 1 to 3600 s
//   allow RULE: REASON           a warning allowed, with why
// The options of the command line win over the file's, and the file's over
// the defaults. An unknown key, a bad value or an allow without its reason
// is an error that names the file and its line.
#pragma once

#include <string>
#include <vector>

namespace gaugebench {

struct ProjectAllowance {
    std::string rule, reason;
    int line = 0;
};

struct ProjectFile {
    std::string path;           // as found or given; empty: none
    std::string simulation;     // joined to the file's folder; empty: not given
    std::vector<std::string> gauges; // joined to the file's folder, in the file's order
    int strict = -1;            // 1 yes, 0 no, -1 not given
    int time_limit = 0;         // seconds; 0 not given
    std::vector<ProjectAllowance> allowed;
};

// "dir/NAME.gaugebench" for "dir/NAME.gau" (and for a panel's "dir/NAME.cfg").
std::string project_file_beside(const std::string &module_path);

// Reads the file; false with why ("FILE:LINE: ...", or the file's failure).
bool read_project_file(const std::string &path, ProjectFile &out, std::string &why);

} // namespace gaugebench
