// Reading the simulation table, and the arithmetic of a step on its grid.
#include "simulation.h"

#include <windows.h>

#include <math.h>
#include <stdlib.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "rules.h"
#include "shown_paths.h"
#include "user_files.h"
#include "wide_text.h"

namespace gaugebench {

namespace {

// Digits after the decimal point in a number as written.
int decimals_of(const std::string &text) {
    // Counts the digits as written, trailing zeros included: "1.50" gives 4 - 1 - 1 = 2, while
    // "5." and "5" give 0.
    const size_t point = text.find('.');
    if (point == std::string::npos)
        return 0;
    const size_t end = text.find_first_not_of("0123456789", point + 1);
    return static_cast<int>((end == std::string::npos ? text.size() : end) - point - 1);
}

// The character test comes before strtod to keep out forms that it would accept, such as
// exponents, hex, "inf" and "nan". The test of *end then refuses leftovers, as in "1-2" or a lone
// "-".
bool plain_number(const std::string &text, double &value) {
    if (text.empty() || text.find_first_not_of("0123456789.-+") != std::string::npos)
        return false;
    char *end = nullptr;
    value = strtod(text.c_str(), &end);
    return *end == 0 && isfinite(value);
}

// Rounds to the nearest unit because the product can fall just short: 0.29 * 100 is slightly under
// 29 in binary, and cutting it off would give 28.
long long on_grid(double value, long long scale) { return llround(value * double(scale)); }

// "EVENT toggle VAR" or "EVENT add STEP to VAR within LOW..HIGH wrap|stop".
bool parse_rule(const std::vector<std::string> &words, SimulationRule &rule, std::string &why) {
    std::string reason;
    if (words.size() < 3 || !parse_variable_id(words[0], rule.event, reason)) {
        why = words.size() < 3 ? "a rule is EVENT toggle VAR or EVENT add STEP to VAR within "
                                 "LOW..HIGH wrap|stop"
                               : "event: " + reason;
        return false;
    }
    if (words[1] == "toggle") {
        rule.toggle = true;
        // Step, limits and scale stay as the caller initialised them; apply does not read them for
        // a toggle.
        if (words.size() != 3 || !parse_variable_id(words[2], rule.variable, reason)) {
            why = words.size() != 3 ? "toggle takes one variable" : reason;
            return false;
        }
        return true;
    }
    rule.toggle = false;
    // The count is tested before words 3, 5 and 7 are read.
    if (words[1] != "add" || words.size() != 8 || words[3] != "to" || words[5] != "within" ||
        (words[7] != "wrap" && words[7] != "stop")) {
        why = "expected EVENT toggle VAR or EVENT add STEP to VAR within LOW..HIGH wrap|stop";
        return false;
    }
    // "0..359" splits into "0" and "359". Without dots the whole word lands in low_text, and the
    // check of the limits further down refuses it.
    const size_t dots = words[6].find("..");
    const std::string low_text = words[6].substr(0, dots);
    const std::string high_text = dots == std::string::npos ? "" : words[6].substr(dots + 2);
    double step, low, high;
    if (!plain_number(words[2], step) || step == 0) {
        why = "the step \"" + words[2] + "\" is not a number other than 0";
        return false;
    }
    if (!parse_variable_id(words[4], rule.variable, reason)) {
        why = reason;
        return false;
    }
    if (dots == std::string::npos || !plain_number(low_text, low) || !plain_number(high_text, high) ||
        low > high) {
        why = "the limits \"" + words[6] + "\" are not LOW..HIGH with LOW <= HIGH";
        return false;
    }
    // The finest of the three numbers sets the grid, so that each is a whole number of units. A
    // step of 0.25 within 0..10 has 2 decimals: scale 100, step 25, low 0, high 1000.
    const int decimals = std::max({decimals_of(words[2]), decimals_of(low_text), decimals_of(high_text)});
    if (decimals > 9) {
        why = "more than 9 decimals";
        return false;
    }
    rule.scale = 1;
    for (int i = 0; i < decimals; ++i)
        rule.scale *= 10;
    rule.step = on_grid(step, rule.scale);
    rule.low = on_grid(low, rule.scale);
    rule.high = on_grid(high, rule.scale);
    rule.wrap = words[7] == "wrap";
    return true;
}

} // namespace

bool Simulation::load(const std::string &path, std::string &why, const std::string &shown_as) {
    // Set before the file is read, so path() names the table even when loading fails.
    path_ = shown_as.empty() ? path : shown_as;
    rules_.clear();
    std::string bytes;
    if (!read_file(path, bytes, why)) {
        // Swaps the path at the front of the message for the shown name, which relies on read_file
        // beginning its message with the path.
        if (!shown_as.empty())
            why = shown_as + why.substr(path.size());
        why += bench::rule_tag("file-unreadable");
        return false;
    }
    std::istringstream file(bytes);
    std::string text;
    for (int number = 1; std::getline(file, text); ++number) {
        const size_t comment = text.find('#');
        // With no '#', comment is npos and the whole line is taken. Splitting by >> also drops the
        // '\r' of a CRLF line.
        std::istringstream words_in(text.substr(0, comment));
        std::vector<std::string> words;
        for (std::string word; words_in >> word;)
            words.push_back(word);
        if (words.empty())
            continue;
        SimulationRule rule = {};
        std::string reason;
        if (!parse_rule(words, rule, reason)) {
            why = path_ + ":" + std::to_string(number) + ": " + reason;
            return false;
        }
        // rule_for returns the first match, so a second rule for the same event would never be
        // applied. The parsed ids are compared, not their spelling.
        if (rule_for(rule.event)) {
            why = path_ + ":" + std::to_string(number) + ": event " + words[0] +
                  " has a rule already (line " + std::to_string(rule_for(rule.event)->line) + ")";
            return false;
        }
        rule.line = number;
        rules_.push_back(rule);
    }
    // A table without a single rule loads as well; apply then returns false for every event.
    return true;
}

// The pointer leads into rules_, so it holds only until the next load or load_empty.
const SimulationRule *Simulation::rule_for(uint32_t event) const {
    for (const SimulationRule &rule : rules_)
        if (rule.event == event)
            return &rule;
    return nullptr;
}

// The rule is looked up before values is touched, so a false return leaves them as they were.
bool Simulation::apply(uint32_t event, VariableValues &values) const {
    const SimulationRule *rule = rule_for(event);
    if (!rule)
        return false;
    double &value = values[rule->variable]; // a variable not yet set is 0
    if (rule->toggle) {
        // Anything other than 0, NaN included, counts as on and becomes 0.
        value = value == 0 ? 1.0 : 0.0;
        return true;
    }
    // A value off the table's range or grid (set by hand, or not a number)
    // is first brought onto it.
    long long units = isfinite(value) && fabs(value) < 1e15 ? on_grid(value, rule->scale) : rule->low;
    // The step is also added after the fallback to low: NaN under a rule of step 1 within 0..9
    // ends at 1, not 0.
    units += rule->step;
    if (rule->wrap) {
        // One step past high must land on low, so the span is a step longer than the range. For
        // step 10 within 0..350 it is 360: 350 + 10 gives 0, and 0 - 10 gives 350. As the step is
        // never 0, neither is the span, even where low equals high.
        const long long span = rule->high - rule->low + llabs(rule->step);
        // In C++ the remainder of a negative number is negative or 0, so span is added and the
        // remainder taken again: -10 becomes 350.
        units = rule->low + (((units - rule->low) % span) + span) % span;
    } else {
        // A step that overshoots ends on the limit itself: 98 + 5 within 0..100 gives 100.
        units = std::min(std::max(units, rule->low), rule->high);
    }
    // The sum was made in whole units and is divided only here, so 0.2 plus 0.1 is 3 / 10 and not
    // 0.30000000000000004.
    value = double(units) / double(rule->scale);
    return true;
}

namespace {

// "simulations\NAME.sim", NAME the module file's name without ".gau".
std::string table_of(const std::string &module_path) {
    // Without a separator find_last_of gives npos, and adding 1 makes that 0, so a bare file name
    // is kept whole.
    std::string name = module_path.substr(module_path.find_last_of("\\/:") + 1);
    if (name.size() > 4 && _stricmp(name.c_str() + name.size() - 4, ".gau") == 0)
        name.resize(name.size() - 4);
    // default_simulation_path cuts this prefix off by its length of 12; change both together.
    return "simulations\\" + name + ".sim";
}

} // namespace

namespace {

// Each module's table as its project file names it.
std::map<std::string, std::string> &project_simulations() {
    static std::map<std::string, std::string> tables;
    return tables;
}

} // namespace

void use_project_simulation(const std::string &module_path, const std::string &table) {
    // The key is the path's exact text, so a lookup has to spell the module's path the same way. A
    // later call for the same path replaces the table.
    project_simulations()[module_path] = table;
}

std::string default_simulation_path(const std::string &module_path) {
    const auto project = project_simulations().find(module_path);
    if (project != project_simulations().end())
        return project->second;
    // NAME.sim beside NAME.gau, an author's own table, comes first.
    const size_t name_at = module_path.find_last_of("\\/:") + 1;
    // For "C:\g\alt.gau" this joins "C:\g\" and "alt.sim".
    const std::string beside = module_path.substr(0, name_at) + table_of(module_path).substr(12);
    if (file_exists(beside))
        return beside;
    wchar_t program[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::string dir = narrow(std::wstring(program, length));
    // Keeps the trailing separator, so the relative table path can be appended directly. Whether
    // that table exists is not checked here; it shows when it is loaded.
    dir = dir.substr(0, dir.find_last_of("\\/") + 1);
    return dir + table_of(module_path);
}

// Meant for messages; to open the table, use default_simulation_path.
std::string default_simulation_name(const std::string &module_path) {
    return shown_path(default_simulation_path(module_path));
}

} // namespace gaugebench
