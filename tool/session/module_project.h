// Which project file holds for a module, and that file put in force under the
// options of the command line. The file is the one --config names, for every
// module of the run, else NAME.gaugebench beside NAME.gau; each module of a
// run is judged with its own. The line wins over the file: its --allow
// reasons come first, its --time-limit stands, its --strict cannot be undone.
#pragma once

#include <string>

#include "project_file.h"

namespace gaugebench {

// What the line says over every project file: --config FILE (empty: none),
// and whether it gave --time-limit.
void set_line_project(const std::string &config, bool time_limit_given);
const std::string &line_config();

// The project file that holds for `module` (a .gau file or a panel file),
// read once per run; a file that is not there is no project (an empty path),
// unless --config named it. False with why for a file that cannot be read or
// holds a mistake ("FILE:LINE: ...").
bool project_for(const std::string &module, const ProjectFile *&project, std::string &why);

// Puts the module's project file in force for the calls into it: its allowed
// warnings in place of the last module's, its time limit unless the line gave
// one (else the default), its simulation table for the module; `strict`
// becomes true where the file says "strict yes". False with why, naming the
// file and its line.
bool enter_module_project(const std::string &module, bool &strict, std::string &why);

} // namespace gaugebench
