#include "project_file.h"

#include <string.h>

#include <sstream>

#include "user_files.h"
#include "variable_values.h"

namespace gaugebench {

namespace {

std::string trimmed(const std::string &text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string folder_of(const std::string &path) { return path.substr(0, path.find_last_of("\\/") + 1); }

// A path the file names, taken against the file's own folder unless absolute.
std::string beside_file(const std::string &file, const std::string &value) {
    const bool absolute = value[0] == '/' || value[0] == '\\' || (value.size() > 1 && value[1] == ':');
    return absolute ? value : folder_of(file) + value;
}

} // namespace

std::string project_file_beside(const std::string &module_path) {
    const size_t name_at = module_path.find_last_of("\\/:") + 1;
    std::string stem = module_path;
    if (stem.size() > name_at + 4 && (_stricmp(stem.c_str() + stem.size() - 4, ".gau") == 0 ||
                                      _stricmp(stem.c_str() + stem.size() - 4, ".cfg") == 0))
        stem.resize(stem.size() - 4);
    return stem + ".gaugebench";
}

bool read_project_file(const std::string &path, ProjectFile &out, std::string &why) {
    std::string bytes;
    if (!read_file(path, bytes, why))
        return false;
    out = ProjectFile();
    out.path = path;
    std::istringstream lines(bytes);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        const size_t gap = line.find_first_of(" \t");
        const std::string key = line.substr(0, gap);
        const std::string value = gap == std::string::npos ? "" : trimmed(line.substr(gap));
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (key == "simulation" && !value.empty()) {
            out.simulation = beside_file(path, value);
        } else if (key == "gauges" && !value.empty()) {
            out.gauges.push_back(beside_file(path, value));
        } else if (key == "strict" && (value == "yes" || value == "no")) {
            out.strict = value == "yes";
        } else if (key == "time-limit" && parse_whole_number(value, 1, 3600, out.time_limit)) {
        } else if (key == "allow" && value.find(':') != std::string::npos &&
                   !trimmed(value.substr(value.find(':') + 1)).empty()) {
            out.allowed.push_back({trimmed(value.substr(0, value.find(':'))),
                                   trimmed(value.substr(value.find(':') + 1)), number});
        } else {
            static const char *const forms[][2] = {
                {"simulation", "a simulation table's file"},
                {"gauges", "a folder to look for a panel's modules in"},
                {"strict", "yes or no"},
                {"time-limit", "a whole number of seconds from 1 to 3600"},
                {"allow", "a warning's rule id, a colon and the reason it is allowed"},
            };
            for (const auto &form : forms)
                if (key == form[0]) {
                    why = where + key + " takes " + form[1];
                    return false;
                }
            why = where + "unknown key \"" + key + "\" (simulation, gauges, strict, time-limit, allow)";
            return false;
        }
    }
    return true;
}

} // namespace gaugebench
