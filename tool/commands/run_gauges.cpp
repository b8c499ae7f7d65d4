#include "run_gauges.h"

#include <windows.h>

#include "commands.h"
#include "module_file_check.h"
#include "module_session.h"
#include "panel_layout.h"
#include "tool_output.h"
#include "usage_error.h"
#include "user_files.h"

namespace gaugebench {

bool load_run_table(const std::string &module, const std::string &table, Simulation &simulation) {
    // Without a table of its own a module meets an empty simulation: its
    // clicks are reported as events that change nothing. The table in the
    // program's folder is named as the user's system writes its path.
    const std::string table_path = table.empty() ? default_simulation_path(module) : table;
    const std::string table_name = table.empty() ? default_simulation_name(module) : table;
    std::string why;
    if (table.empty() && !file_exists(table_path)) {
        print_err("note: no simulation table %s; clicks change nothing\n", table_name.c_str());
        simulation.load_empty(table_name);
    } else if (!simulation.load(table_path, why, table_name)) {
        write_err(why + "\n");
        return false;
    }
    return true;
}

namespace {

// Opens the module as the gauge `name`; false with why.
bool open_gauge(const std::string &name, const std::string &module, const std::string &table,
                RunGauges &out, std::string &why, bool &format_broken) {
    auto simulation = std::make_unique<Simulation>();
    if (!load_run_table(module, table, *simulation)) {
        why.clear();  // said already
        return false;
    }
    format_broken = false;
    if (!check_module_path(module, why))
        return false;
    auto host = std::make_unique<bench::GaugeHost>();
    if (!open_module(*host, module, why)) {
        why = module + ": " + why;
        format_broken = true;
        return false;
    }
    out.gauges.push_back({name, host.get(), simulation.get()});
    out.hosts.push_back(std::move(host));
    out.tables.push_back(std::move(simulation));
    return true;
}

// NAME=FILE for this gauge name; empty if none names it.
std::string table_for(const std::string &name, const std::vector<std::string> &tables) {
    for (const std::string &given : tables) {
        const size_t equals = given.find('=');
        if (equals != std::string::npos && lstrcmpiA(given.substr(0, equals).c_str(), name.c_str()) == 0)
            return given.substr(equals + 1);
    }
    return "";
}

} // namespace

bool open_run_module(const std::string &module, const std::string &table, RunGauges &out, int &exit_code) {
    std::string why;
    bool format_broken = false;
    if (open_gauge("", module, table, out, why, format_broken))
        return true;
    if (!why.empty())
        write_err(why + "\n");
    exit_code = format_broken ? exit_check_failed : exit_usage;
    return false;
}

bool open_run_panel(const std::string &panel, const std::vector<std::string> &gauges_dirs,
                    const std::vector<std::string> &tables, RunGauges &out, int &exit_code) {
    exit_code = exit_usage;
    PanelLayout layout;
    std::string why;
    if (!read_panel_layout(panel, gauges_dirs, layout, why)) {
        write_err(why + "\n");
        return false;
    }
    for (const std::string &given : tables)
        if (given.find('=') == std::string::npos) {
            usage_error("run", "with --panel, --simulation takes NAME=FILE, not \"" + given + "\"");
            return false;
        }
    std::vector<PanelProblem> problems = layout.problems;
    const PanelWindow *chosen = nullptr;
    for (const PanelWindow &window : layout.windows)
        if (!chosen && !window.gauges.empty())
            chosen = &window;
    if (chosen)
        for (const PanelGauge &placed : chosen->gauges) {
            if (placed.path.empty())
                continue;  // the layout has named it as a problem
            bool format_broken = false;
            if (!open_gauge(placed.name, placed.path, table_for(placed.name, tables), out, why,
                            format_broken) && !why.empty())
                problems.push_back({placed.line, placed.where + ": " + why});
        }
    for (const std::string &problem : in_file_order(problems))
        write_err(problem + "\n");
    if (out.gauges.empty()) {
        print_err("%s: no window section names a gauge that can run\n", panel.c_str());
        return false;
    }
    return true;
}

} // namespace gaugebench
