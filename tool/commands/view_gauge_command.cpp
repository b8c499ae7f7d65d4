// "view-gauge", the child's side of view: one module's gauges and their
// frames, run in a child copy of the program (session/remote_gauge_child.h).
//   --module-child RECORD view-gauge DOOR FILE COPY
// FILE is the module as the user named it, COPY the private copy loaded;
// the window asks for each gauge through the door.
#include "child_protocol.h"
#include "commands.h"
#include "remote_gauge_child.h"
#include "tool_output.h"

namespace gaugebench {

const char view_gauge_usage[] = "gaugebench view-gauge is started by gaugebench view only\n";

int view_gauge_command(const Arguments &args) {
    if (!is_child() || args.size() != 3) {
        write_err(view_gauge_usage);
        return exit_usage;
    }
    return run_remote_module_child(args[0], args[1], args[2]);
}

} // namespace gaugebench
