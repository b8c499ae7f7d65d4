/*
 * Turns the text of a panel file into windows, their gauges and the module files behind them.
 * read_panel_layout decodes the bytes and walks the lines, tracking the kind of section it is in;
 * a gauge line goes to parse_gauge for its fields, then to find_module for its file. A malformed
 * gauge line or a missing file adds a problem and reading goes on. Gauges refer to modules by
 * index, so the shared module list may only grow at its end.
 */
#include "panel_layout.h"

#include <windows.h>

#include <ctype.h>
#include <string.h>
#include <strings.h>

#include <algorithm>

#include "module_file_check.h"
#include "rules.h"
#include "text_lines.h"
#include "user_files.h"
#include "variable_values.h"
#include "wide_text.h"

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

// The text of a line before its comment, which a "//" or a ";" starts.
std::string before_comment(const std::string &line) {
    // find gives npos, the largest size_t, for a mark that is absent, so min picks the earlier
    // mark and, with neither, the whole line stays: "a ; b // c" gives "a ".
    return line.substr(0, std::min(line.find("//"), line.find(';')));
}

// The file's text in UTF-8: as it is if it is UTF-8 already (its byte-order
// mark dropped), else read in the system's ANSI code page.
std::string file_text(const std::string &bytes) {
    // Left in, the mark would stick to the first line, and a section header there would not start
    // with "[".
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return bytes.substr(3);
    // The strict flag makes the conversion fail on a malformed sequence, which is how text in
    // another code page is told apart. A length of 0 is an error to this call, so an empty file is
    // let through before it.
    if (bytes.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                                             int(bytes.size()), nullptr, 0) > 0)
        return bytes;
    return utf8_from_ansi(bytes);
}

// The folder part of a path as written, "" if it has none.
std::string folder_of(const std::string &path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "" : path.substr(0, slash == 0 ? 1 : slash);
}

// A name in a folder, joined with the separator the folder is written with.
std::string joined(const std::string &folder, const std::string &name) {
    if (folder.empty())
        return name;
    if (folder.back() == '/' || folder.back() == '\\')
        return folder + name;
    // Only a folder written purely with backslashes gets another: "C:\Sim\Panel" takes "\", while
    // "sim/panel" and a bare "panel" take "/".
    const bool backslashes = folder.find('\\') != std::string::npos &&
                             folder.find('/') == std::string::npos;
    return folder + (backslashes ? "\\" : "/") + name;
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

// A module's name without its ".gau", in any case.
std::string without_extension(std::string name) {
    if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".gau") == 0)
        name.resize(name.size() - 4);
    return name;
}

// "NAME, X, Y[, WIDTH[, HEIGHT]]"; false with why.
bool parse_gauge(const std::string &value, PanelGauge &gauge, std::string &why) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t comma = value.find(',', from);
        // With no comma left, the count npos - from still reaches the end, so substr takes the
        // rest. An empty value thus counts as one field, not none.
        parts.push_back(trimmed(value.substr(from, comma - from)));
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    if (parts.size() < 3 || parts.size() > 5) {
        why = "expected NAME, X, Y[, WIDTH[, HEIGHT]], found " + std::to_string(parts.size()) +
              (parts.size() == 1 ? " field" : " fields");
        return false;
    }
    gauge.name = without_extension(parts[0]);
    if (gauge.name.empty()) {
        why = "no gauge named";
        return false;
    }
    const char *field_names[] = {"", "X", "Y", "WIDTH", "HEIGHT"};
    // Indexed like parts, with place 0 for the name, so the loop starts at 1. Fields are written
    // as they are read: after a false return the gauge is partly filled and the caller must drop
    // it.
    int *fields[] = {nullptr, &gauge.x, &gauge.y, &gauge.width, &gauge.height};
    for (size_t i = 1; i < parts.size(); ++i)
        if (!parse_whole_number(parts[i], -100000, 100000, *fields[i])) {
            why = gauge.name + ": " + field_names[i] + " \"" + parts[i] + "\" is not a whole number";
            return false;
        }
    auto outside = [](int side) { return side < 1 || side > largest_panel_side; };
    // Only sides the line gives are checked. A written 0 is refused, since 0 in the gauge means
    // "not given".
    if (parts.size() >= 4 && (outside(gauge.width) || (parts.size() == 5 && outside(gauge.height)))) {
        why = gauge.name + ": WIDTH and HEIGHT must be from 1 to " + std::to_string(largest_panel_side);
        return false;
    }
    return true;
}

std::string lower_case(std::string text) {
    for (char &c : text)
        c = char(tolower(static_cast<unsigned char>(c)));
    return text;
}

// The folders to look in, as messages name them: "." for the current one.
std::string folder_list(const std::vector<std::string> &folders) {
    std::string list;
    for (size_t i = 0; i < folders.size(); ++i)
        list += (i == 0 ? "" : i + 1 == folders.size() ? " or " : ", ") +
                (folders[i].empty() ? std::string(".") : folders[i]);
    return list;
}

// Finds the gauge's module file in the first of `folders` that has it; a
// gauge that cannot be shown keeps an empty path and adds a problem. A
// module found for an earlier line is the same module again (the system's
// file names are of any case), given the same index.
void find_module(PanelGauge &gauge, const std::vector<std::string> &folders, bool dirs_given,
                 std::vector<PanelModule> &modules, std::vector<PanelProblem> &problems) {
    auto problem = [&](const std::string &why_not, const std::string &text) {
        gauge.why_not = why_not;
        problems.push_back({gauge.line, gauge.where + ": " + text});
    };
    // MODULE!GAUGE: the module's file, then one of its gauges.
    std::string module = gauge.name;
    const size_t bang = gauge.name.find('!');
    if (bang != std::string::npos) {
        // parse_gauge took ".gau" off the end of the whole name only, so "radios.gau!Com1" still
        // has it before the "!".
        module = without_extension(trimmed(gauge.name.substr(0, bang)));
        gauge.gauge = trimmed(gauge.name.substr(bang + 1));
        if (module.empty()) {
            problem("no module named", gauge.name + ": no module named before the \"!\" (MODULE!GAUGE)");
            return;
        }
        if (gauge.gauge.empty()) {
            problem("no gauge named", gauge.name + ": no gauge named after the \"!\" (MODULE!GAUGE names "
                                                   "a gauge of the module by its name or its place from 1)");
            return;
        }
    }
    std::string path;
    // The first file found is used even if it then proves not to be a module. The path is cleared
    // after each miss, so that it ends empty, not as the last one tried, when no folder has the
    // file.
    for (const std::string &folder : folders) {
        path = joined(folder, module + ".gau");
        if (file_exists(path))
            break;
        path.clear();
    }
    if (path.empty()) {
        problem("not installed", gauge.name + " is not installed: no " + module + ".gau in " +
                                     folder_list(folders) +
                                     (dirs_given ? "" : " (--gauges DIR names a folder to look in too)"));
        return;
    }
    for (size_t i = 0; i < modules.size(); ++i)
        if (lower_case(modules[i].path) == lower_case(path)) {
            // Taking the earlier spelling gives all lines of a module one path. The check below is
            // skipped, since the list holds only modules that passed it; one that failed is
            // checked and reported again at each line.
            gauge.path = modules[i].path;
            gauge.module = int(i);
            return;
        }
    std::string why;
    if (!check_module_path(path, why)) {
        problem("not a module", why);
        return;
    }
    gauge.path = path;
    gauge.module = int(modules.size());
    modules.push_back({path, gauge.line});
}

} // namespace

// Adds to `out` without clearing it, so it should come in empty.
bool read_panel_layout(const std::string &path, const std::vector<std::string> &gauges_dirs,
                       PanelLayout &out, std::string &why) {
    std::string bytes;
    if (!read_file(path, bytes, why)) {
        why += bench::rule_tag("file-unreadable");
        return false;
    }
    const std::string folder = folder_of(path);
    std::vector<std::string> module_folders = {folder};
    module_folders.insert(module_folders.end(), gauges_dirs.begin(), gauges_dirs.end());
    std::vector<std::pair<std::string, std::string>> titles;
    enum { other_section, titles_section, window_section } section = other_section;
    const std::vector<std::string> lines = lines_of(file_text(bytes));
    for (size_t index = 0; index < lines.size(); ++index) {
        const int number = int(index) + 1;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        const std::string whole = trimmed(lines[index]);
        if (whole.empty() || whole[0] == '#')
            continue;
        const std::string line = trimmed(before_comment(whole));
        if (line.empty())
            continue;
        if (line[0] == '[') {
            const size_t close = line.find(']');
            // Without a "]" the name runs to the line's end. In "[Window00]" the "]" is at 9, and
            // 8 characters from place 1 give "Window00".
            const std::string name = trimmed(line.substr(1, close == std::string::npos
                                                                 ? std::string::npos
                                                                 : close - 1));
            // A header always ends the section before it, so lines under an unknown one are not
            // taken for the previous window's.
            section = other_section;
            if (strcasecmp(name.c_str(), "Window Titles") == 0) {
                section = titles_section;
            } else if (is_window_section(name)) {
                section = window_section;
                out.windows.push_back({name, "", "", "", 0, {}});
            }
            continue;
        }
        if (section == other_section)
            continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            if (section == window_section)
                out.problems.push_back({number, where + "\"" + line + "\" is not KEY=VALUE"});
            continue;
        }
        const std::string key = trimmed(line.substr(0, equals));
        const std::string value = trimmed(line.substr(equals + 1));
        if (section == titles_section) {
            titles.push_back({key, value});
            continue;
        }
        // There is a window here, since window_section is set only together with adding one.
        PanelWindow &window = out.windows.back();
        if (strcasecmp(key.c_str(), "file") == 0) {
            // The last file= line counts: an earlier bitmap is dropped even if this line is empty
            // or its file cannot be read.
            window.background.clear();
            window.background_where = where + key;
            window.background_line = number;
            if (value.empty())
                continue;
            const std::string bitmap = joined(folder, value);
            std::string problem;
            // This only tests that the file can be read; PanelScene::open_window decodes it.
            // `bytes` may be overwritten, as the panel's lines are already held in `lines`.
            if (read_file(bitmap, bytes, problem))
                window.background = bitmap;
            else
                out.problems.push_back({number, where + key + ": " + problem + bench::rule_tag("file-unreadable")});
        } else if (is_gauge_key(key)) {
            PanelGauge gauge;
            gauge.line = number;
            gauge.where = where + key;
            std::string problem;
            if (!parse_gauge(value, gauge, problem)) {
                out.problems.push_back({number, gauge.where + ": " + problem});
                continue;
            }
            find_module(gauge, module_folders, !gauges_dirs.empty(), out.modules, out.problems);
            window.gauges.push_back(gauge);
        }
    }
    // Done after the last line, as [Window Titles] may stand below the windows it names. Of
    // several titles for one window the last wins.
    for (PanelWindow &window : out.windows)
        for (const auto &[name, title] : titles)
            if (strcasecmp(name.c_str(), window.section.c_str()) == 0)
                window.title = title;
    return true;
}

std::vector<std::string> in_file_order(std::vector<PanelProblem> problems) {
    // PanelScene::open_window finds further problems after the reading is done, so line numbers
    // need not ascend in the list.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const PanelProblem &a, const PanelProblem &b) { return a.line < b.line; });
    std::vector<std::string> texts;
    for (const PanelProblem &problem : problems)
        texts.push_back(problem.text);
    return texts;
}

} // namespace gaugebench
