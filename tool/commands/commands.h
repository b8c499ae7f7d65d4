// The tool's commands. Each takes the arguments after its name and returns
// the process's exit code: 0 success, 1 a module or a script failed a check,
// 2 bad usage or a file that cannot be read. Results go to standard output,
// errors to standard error. A command runs inside the child process that
// main() starts for it (or in the tool's own process with --in-process).
#pragma once

#include "command_line.h"

namespace gaugebench {

int check_command(const Arguments &args);
int draw_command(const Arguments &args);
int click_command(const Arguments &args);
int run_command(const Arguments &args);
int view_command(const Arguments &args);
// The child of view that runs one module's frames (view_gauge_command.cpp).
int view_gauge_command(const Arguments &args);
int fuzz_command(const Arguments &args);
int diff_command(const Arguments &args);
// The fuzz command's child: sessions explored, or one replayed (fuzz_session_command.cpp).
int fuzz_session_command(const Arguments &args);
int rules_command(const Arguments &args);
// A folder of modules as a site to look through (catalogue_command.cpp), and
// the child that judges and draws its modules.
int catalogue_command(const Arguments &args);
int catalogue_module_command(const Arguments &args);
// A starter gauge project written into a folder (new_command.cpp).
int new_command(const Arguments &args);

// Each command's usage text, printed by "gaugebench COMMAND --help".
extern const char check_usage[];
extern const char draw_usage[];
extern const char click_usage[];
extern const char run_usage[];
extern const char view_usage[];
extern const char view_gauge_usage[];
extern const char fuzz_usage[];
extern const char diff_usage[];
extern const char rules_usage[];
extern const char catalogue_usage[];
extern const char new_usage[];

} // namespace gaugebench
