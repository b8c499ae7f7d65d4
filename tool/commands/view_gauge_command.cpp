// "view-gauge", the child's side of view: one module's frames, run in a
// child copy of the program (session/remote_gauge_child.h).
//   --module-child RECORD view-gauge CHANNEL FILE COPY [!GAUGE]
// FILE is the module as the user named it, COPY the private copy loaded;
// !GAUGE the gauge a panel line names ("!" alone for the module's first).
#include "child_protocol.h"
#include "commands.h"
#include "remote_gauge_child.h"
#include "tool_output.h"

namespace gaugebench {

const char view_gauge_usage[] = "gaugebench view-gauge is started by gaugebench view only\n";

int view_gauge_command(const Arguments &args) {
    if (!is_child() || args.size() < 3 || args.size() > 4 || (args.size() == 4 && args[3][0] != '!')) {
        write_err(view_gauge_usage);
        return exit_usage;
    }
    if (args.size() == 4) {
        const std::string placed = args[3].substr(1);
        return run_remote_gauge_child(args[0], args[1], args[2], &placed);
    }
    return run_remote_gauge_child(args[0], args[1], args[2]);
}

} // namespace gaugebench
