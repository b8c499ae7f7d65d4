// The stand-in simulation: a table, read from a text file, of what each event
// does to the host variables. A rule either toggles a variable between 0 and
// 1, or adds a step to it within limits, wrapping round or stopping at them.
// Values are kept on the step's decimal grid (a step of 0.01 keeps whole
// hundredths), so that no drift creeps in however often a step is added.
// The file's format is described in its own comment lines and the README.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "variable_values.h"

namespace gaugebench {

struct SimulationRule {
    uint32_t event;
    bool toggle;        // else: add
    uint32_t variable;
    // add only: step, limits and what happens past them; all scaled by 10^decimals.
    long long step, low, high;
    long long scale;    // 10^decimals: the grid the value is kept on
    bool wrap;          // else stop at the limit
    int line;           // where the table gives it
};

class Simulation {
public:
    // Reads a table; false with "FILE:LINE: what is wrong" (or why the file
    // cannot be read). Messages name it `shown_as`, or its path if that is empty.
    bool load(const std::string &path, std::string &why, const std::string &shown_as = "");
    // A table with no rules, for a module that has none.
    void load_empty(const std::string &shown_as) { path_ = shown_as; rules_.clear(); }
    // The table as messages name it.
    const std::string &path() const { return path_; }
    const SimulationRule *rule_for(uint32_t event) const;
    // Applies the event's rule to values; false (nothing changed) if the
    // table has no rule for the event.
    bool apply(uint32_t event, VariableValues &values) const;

private:
    std::string path_;
    std::vector<SimulationRule> rules_;
};

// The table the tool uses for a module by default: NAME.sim beside the module
// where there is one, else simulations/NAME.sim next to the program, NAME
// being the module file's name without ".gau".
std::string default_simulation_path(const std::string &module_path);
// The table a module's project file names, taken before any other for it.
void use_project_simulation(const std::string &module_path, const std::string &table);
// The same as messages name it: as the user's system writes it, relative
// to the current folder where it lies under it ("dist/simulations/NAME.sim").
std::string default_simulation_name(const std::string &module_path);

} // namespace gaugebench
