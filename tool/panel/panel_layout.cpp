#include "panel_layout.h"

#include <windows.h>

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "variable_values.h"

namespace gaugebench {

namespace {

std::string trimmed(const std::string &text) {
    size_t from = 0, to = text.size();
    while (from < to && isspace(static_cast<unsigned char>(text[from])))
        ++from;
    while (to > from && isspace(static_cast<unsigned char>(text[to - 1])))
        --to;
    return text.substr(from, to - from);
}

std::string folder_of(const std::string &path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool file_exists(const std::string &path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A position or size on a panel line.
bool whole_number(const std::string &text, int &value) {
    return parse_whole_number(text, -100000, 100000, value);
}

// A word, in any case, then one or more digits: "Window00", "gauge12".
bool is_numbered(const std::string &name, const char *word) {
    const size_t length = strlen(word);
    if (name.size() <= length || strncasecmp(name.c_str(), word, length) != 0)
        return false;
    for (size_t i = length; i < name.size(); ++i)
        if (!isdigit(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

bool is_window_section(const std::string &name) { return is_numbered(name, "window"); }
bool is_gauge_key(const std::string &key) { return is_numbered(key, "gauge"); }

// "MODULE, X, Y, WIDTH[, HEIGHT]"; false with why.
bool parse_gauge(const std::string &value, PanelGauge &gauge, std::string &why) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t comma = value.find(',', from);
        parts.push_back(trimmed(value.substr(from, comma - from)));
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    if (parts.size() < 4 || parts.size() > 5) {
        why = "expected MODULE, X, Y, WIDTH[, HEIGHT], found " + std::to_string(parts.size()) +
              " fields";
        return false;
    }
    gauge.module = parts[0];
    if (gauge.module.size() > 4 &&
        strcasecmp(gauge.module.c_str() + gauge.module.size() - 4, ".gau") == 0)
        gauge.module.resize(gauge.module.size() - 4);
    if (gauge.module.empty()) {
        why = "no module named";
        return false;
    }
    if (!whole_number(parts[1], gauge.x) || !whole_number(parts[2], gauge.y) ||
        !whole_number(parts[3], gauge.width) ||
        (parts.size() == 5 && !whole_number(parts[4], gauge.height))) {
        why = "X, Y, WIDTH and HEIGHT must be whole numbers";
        return false;
    }
    if (gauge.width <= 0 || gauge.height < 0 || (parts.size() == 5 && gauge.height == 0)) {
        why = "WIDTH and HEIGHT must be above 0";
        return false;
    }
    return true;
}

} // namespace

bool read_panel_layout(const std::string &path, const std::string &gauges_dir, PanelLayout &out,
                       std::string &why) {
    FILE *file = fopen(path.c_str(), "r");
    if (!file) {
        why = path + ": cannot be read";
        return false;
    }
    const std::string folder = folder_of(path);
    const std::string module_dir = gauges_dir.empty() ? folder : gauges_dir;
    PanelWindow *window = nullptr;
    char buffer[4096];
    for (int number = 1; fgets(buffer, sizeof buffer, file); ++number) {
        const std::string line = trimmed(buffer);
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (line.empty() || line[0] == ';' || line[0] == '/' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            const size_t close = line.find(']');
            const std::string name = trimmed(line.substr(1, close == std::string::npos
                                                                 ? std::string::npos
                                                                 : close - 1));
            window = nullptr;
            if (is_window_section(name)) {
                out.windows.push_back({name, "", {}});
                window = &out.windows.back();
            }
            continue;
        }
        if (!window)
            continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            out.problems.push_back(where + "\"" + line + "\" is not KEY=VALUE");
            continue;
        }
        const std::string key = trimmed(line.substr(0, equals));
        const std::string value = trimmed(line.substr(equals + 1));
        if (strcasecmp(key.c_str(), "file") == 0) {
            const std::string bitmap = folder + "\\" + value;
            if (file_exists(bitmap))
                window->background = bitmap;
            else
                out.problems.push_back(where + "background bitmap " + value + " is not in " +
                                       folder);
        } else if (is_gauge_key(key)) {
            PanelGauge gauge;
            gauge.line = number;
            std::string problem;
            if (!parse_gauge(value, gauge, problem)) {
                out.problems.push_back(where + key + ": " + problem);
                continue;
            }
            gauge.path = module_dir + "\\" + gauge.module + ".gau";
            if (!file_exists(gauge.path)) {
                out.problems.push_back(where + key + ": module " + gauge.module + ".gau is not in " +
                                       module_dir);
                continue;
            }
            window->gauges.push_back(gauge);
        }
    }
    fclose(file);
    return true;
}

} // namespace gaugebench
