// The one driver of the child copy of the program: it starts the child with
// its time limits, streams the reports a child writes, starts a new child
// after one that ended in the middle of its modules, and turns a child that
// ended without a verdict into its report line. main.cpp and the commands
// only say what runs in the child; nothing else starts one.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "child_protocol.h"
#include "command_line.h"
#include "printed_text.h"

namespace gaugebench {

// Runs a command whole in one child (draw, click, run, view) with the tool's
// own standard streams; what the module printed goes to standard error behind
// its name, once the child has ended. `overall_ms` is how long the child may go without
// ending (0: no such limit, for a command that waits on its user); `module`
// names the module file in a line the tool makes itself. The command's exit
// code; for a child that ended in the middle, its report line goes to
// standard error, and into `line` for the caller's own use, and the result
// is exit_check_failed. exit_usage when no child can be started.
int run_command_in_child(const Arguments &child_args, DWORD overall_ms, const std::string &module,
                         std::string &line);

// One module's verdict, from a child's report or from a child that ended.
// A child that ended in the middle gives code 1 (2 for one killed from
// outside the tool), no out or err, and its report line.
struct ModuleVerdict : ModuleReport {
    std::string ended_line; // for a child that ended in the middle: its report line
    PrintedText printed;    // with ended_line: what the module printed before it ended
};

// Runs a command over a list of modules, each module's verdict reported by
// the child (check). `args_from(first, end)` gives a child's arguments for
// the modules from `first` up to `end`; `take(i, verdict)` gets each module's
// verdict as it comes, in the order of the list, from one thread at a time.
// A child may take up to `module_ms` over one module. A child that ends
// before its last module is followed by a new one for the modules after the
// one it was working on, which the child's report line is given to; one that
// finishes early (its module stayed loaded) by a new one for the rest.
// Up to `jobs` children run at once, each over a run of the list (one child
// for the whole list when `jobs` is 1), so that sound modules share a child.
// False when no child can be started (the reason on standard error).
bool run_modules_in_children(size_t count,
                             const std::function<Arguments(size_t first, size_t end)> &args_from,
                             DWORD module_ms, const std::function<std::string(size_t)> &module_name,
                             const std::function<void(size_t, const ModuleVerdict &)> &take,
                             unsigned jobs = 1);

// The processors this process may run on: the default number of children
// that run at once.
unsigned processors_here();

} // namespace gaugebench
