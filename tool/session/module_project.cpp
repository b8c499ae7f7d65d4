/*
 * Finds the project file that holds for a module and puts its settings in force before calls into
 * that module. The command line's part is set first, through set_line_project, and kept for the
 * whole run. Files are read and checked once, then kept by path, so modules that share a file
 * share its one parsed copy.
 */
#include "module_project.h"

#include <map>

#include "allowed_rules.h"
#include "module_guard.h"
#include "simulation.h"
#include "user_files.h"

namespace gaugebench {

namespace {

struct LineProject {
    std::string config;
    bool time_limit_given = false;
};

LineProject &line_project() {
    static LineProject line;
    return line;
}

std::map<std::string, ProjectFile> &projects_read() {
    static std::map<std::string, ProjectFile> read;
    return read;
}

} // namespace

void set_line_project(const std::string &config, bool time_limit_given) {
    line_project() = {config, time_limit_given};
}

const std::string &line_config() { return line_project().config; }

bool project_for(const std::string &module, const ProjectFile *&project, std::string &why) {
    static const ProjectFile none;
    std::string path = line_project().config;
    if (path.empty() && file_exists(project_file_beside(module)))
        path = project_file_beside(module);
    // The caller gets a valid pointer even with no project: an empty one, whose fields leave
    // everything at its default.
    project = &none;
    if (path.empty())
        return true;
    auto known = projects_read().find(path);
    if (known == projects_read().end()) {
        ProjectFile read;
        if (!read_project_file(path, read, why))
            return false;
        for (const ProjectAllowance &allowed : read.allowed)
            if (!rule_can_be_allowed(allowed.rule, why)) {
                why = path + ":" + std::to_string(allowed.line) + ": " + why;
                return false;
            }
        // Only a file that passed every check is kept. The map never moves its entries, so
        // pointers given out earlier stay valid as more are added.
        known = projects_read().emplace(path, read).first;
    }
    project = &known->second;
    return true;
}

bool enter_module_project(const std::string &module, bool &strict, std::string &why) {
    // Comes before anything can fail, so the last module's allowances never carry over to this
    // one.
    forget_project_allowances();
    const ProjectFile *project = nullptr;
    if (!project_for(module, project, why))
        return false;
    for (const ProjectAllowance &allowed : project->allowed)
        allow_rule(allowed.rule, allowed.reason, why, AllowedBy::project_file);
    // The default is set again where the file names no limit, or the previous module's limit would
    // stay in force.
    if (!line_project().time_limit_given)
        set_call_time_limit(project->time_limit ? project->time_limit : default_call_time_limit_s);
    if (!project->simulation.empty())
        use_project_simulation(module, project->simulation);
    strict = strict || project->strict == 1;
    return true;
}

} // namespace gaugebench
