#include "run_gauges.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <utility>

#include "commands.h"
#include "gauge_choice.h"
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

// The module's table for a gauge of the run; null after printing why.
const Simulation *run_table(const std::string &module, const std::string &table, RunGauges &out) {
    // One table read once for the gauges that share it.
    const std::string name = table.empty() ? default_simulation_name(module) : table;
    for (const auto &known : out.tables)
        if (known->path() == name)
            return known.get();
    auto simulation = std::make_unique<Simulation>();
    if (!load_run_table(module, table, *simulation))
        return nullptr;
    out.tables.push_back(std::move(simulation));
    return out.tables.back().get();
}

// Loads the module once for the run; null with why (`format_broken` if the
// module breaks the format). With `chosen`, the gauge --gauge chose is
// selected, else the first.
bench::GaugeHost *load_run_module(const std::string &module, bool chosen, RunGauges &out, std::string &why,
                                  bool &format_broken) {
    format_broken = false;
    if (!check_module_path(module, why))
        return nullptr;
    auto host = std::make_unique<bench::GaugeHost>();
    if (!(chosen ? open_module(*host, module, why) : load_module(*host, module, why))) {
        why = module + ": " + why;
        format_broken = true;
        return nullptr;
    }
    out.hosts.push_back(std::move(host));
    return out.hosts.back().get();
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
    const Simulation *simulation = run_table(module, table, out);
    bench::GaugeHost *host = simulation ? load_run_module(module, true, out, why, format_broken) : nullptr;
    if (host) {
        out.gauges.push_back({"", host, simulation, host->selected_gauge()});
        return true;
    }
    if (!why.empty())
        write_err(why + "\n");
    exit_code = format_broken ? exit_check_failed : exit_usage;
    return false;
}

std::vector<std::string> add_named_gauges(const std::string &script, const std::vector<SessionStep> &steps,
                                          RunGauges &run) {
    std::vector<std::string> errors;
    const ScriptGauge module = run.gauges.at(0);
    for (const SessionStep &step : steps) {
        if (step.kind != SessionStep::switch_gauge || find_gauge(run.gauges, step.gauge))
            continue;
        std::string why, note;
        if (!select_named_gauge(*module.host, step.gauge, why, note)) {
            errors.push_back(script + ":" + std::to_string(step.line) + ": gauge " + step.gauge + ": " + why);
            continue;
        }
        if (!note.empty())
            write_err(note + "\n");
        run.gauges.push_back({step.gauge, module.host, module.simulation, module.host->selected_gauge()});
    }
    module.host->select_gauge(module.index);
    return errors;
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
    // Each module of the layout loaded once, at its first line; null for
    // one that cannot run (said at that line).
    std::map<int, bench::GaugeHost *> loaded;
    std::vector<ScriptGauge> lacking;  // names said already as gauges their module lacks
    if (chosen)
        for (const PanelGauge &placed : chosen->gauges) {
            if (placed.path.empty())
                continue;  // the layout has named it as a problem
            if (find_gauge(out.gauges, placed.name) || find_gauge(lacking, placed.name))
                continue;  // the same gauge placed again
            const bool first = !loaded.count(placed.module);
            bench::GaugeHost *&host = loaded[placed.module];
            bool format_broken = false;
            if (first) {
                host = load_run_module(placed.path, false, out, why, format_broken);
                if (!host)
                    problems.push_back({placed.line, placed.where + ": " + why});
            }
            if (!host)
                continue;
            std::string note;
            if (!select_named_gauge(*host, placed.gauge, why, note)) {
                problems.push_back({placed.line, placed.where + ": " + placed.name + ": " + why});
                lacking.push_back({placed.name, host, nullptr});
                continue;
            }
            if (!note.empty())
                write_err(note + "\n");
            const size_t index = host->selected_gauge();
            const Simulation *simulation = run_table(placed.path, table_for(placed.name, tables), out);
            if (simulation)
                out.gauges.push_back({placed.name, host, simulation, index});
        }
    for (const std::string &problem : in_file_order(problems))
        write_err(problem + "\n");
    if (out.gauges.empty()) {
        print_err("%s: no window section names a gauge that can run\n", panel.c_str());
        return false;
    }
    return true;
}

namespace {

// Each gauge of the run once: its host and its place, in the run's order.
std::vector<std::pair<bench::GaugeHost *, size_t>> distinct_gauges(const RunGauges &run) {
    std::vector<std::pair<bench::GaugeHost *, size_t>> distinct;
    for (const ScriptGauge &gauge : run.gauges)
        if (std::find(distinct.begin(), distinct.end(), std::make_pair(gauge.host, gauge.index)) ==
            distinct.end())
            distinct.push_back({gauge.host, gauge.index});
    return distinct;
}

} // namespace

void start_run_gauges(RunGauges &run) {
    for (const auto &host : run.hosts)
        start_module_or_end_run(*host);
    for (const auto &[host, index] : distinct_gauges(run)) {
        host->select_gauge(index);
        start_selected_gauge_or_end_run(*host);
    }
}

void stop_run_gauges(RunGauges &run) {
    for (const auto &[host, index] : distinct_gauges(run)) {
        host->select_gauge(index);
        stop_selected_gauge_or_end_run(*host);
    }
    for (const auto &host : run.hosts)
        stop_module_or_end_run(*host);
}

} // namespace gaugebench
