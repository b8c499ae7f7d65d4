// The child's one driver (child_driver.h), on top of ChildRun.
#include "child_driver.h"

#include "child_process.h"
#include "tool_output.h"

namespace gaugebench {

int run_command_in_child(const Arguments &child_args, DWORD overall_ms, const std::string &module,
                         std::string &line) {
    ChildRun child;
    std::string why;
    if (!child.start(child_args, tool_out_handle(), tool_err_handle(), false, why)) {
        print_err("gaugebench: %s\n", why.c_str());
        return exit_usage;
    }
    const ChildOutcome outcome = child.wait(overall_ms, module);
    // What the module printed that the command did not show itself.
    write_err(printed_lines(module, child.take_printed()));
    if (outcome.end == ChildEnd::finished)
        return outcome.exit_code;
    line = outcome.line;
    write_err(line + "\n");
    // A kill from outside is no verdict on the module.
    return outcome.end == ChildEnd::killed ? exit_usage : exit_check_failed;
}

namespace {

// The modules from `first` on in one child, until it ends; what the child
// writes itself goes to standard error. The number of modules it gave a
// verdict; 0 if it cannot be started.
size_t run_one_child(size_t count, size_t first, const Arguments &args, DWORD module_ms,
                     const std::function<std::string(size_t)> &module_name,
                     const std::function<void(size_t, const ModuleVerdict &)> &take) {
    ChildRun child;
    std::string why;
    HANDLE err = tool_err_handle();
    if (!child.start(args, err, err, true, why)) {
        print_err("gaugebench: %s\n", why.c_str());
        return 0;
    }
    size_t shown = 0;
    auto show_new = [&] {
        const std::vector<ModuleReport> reports = child.reports();
        for (; shown < reports.size() && first + shown < count; ++shown)
            take(first + shown, {reports[shown], "", {}});
    };
    const ChildOutcome outcome = child.wait(module_ms, module_name(first), show_new);
    show_new();
    // Printed after the child took its last module's output: at its unload
    // as the child ended, or as it ended the child.
    const PrintedText left = child.take_printed();
    if (outcome.end == ChildEnd::finished && shown == 0 && first < count) {
        // A child that finished without a word on its first module: a module
        // that closed the report's handle, say. The module's verdict says so.
        take(first, {{exit_check_failed, "", ""},
                     module_name(first) + ": the check ended without a report: the child that "
                     "checked it finished with exit code " + std::to_string(outcome.exit_code) +
                     " and wrote none (its report file was closed or could not be written)", left});
        return 1;
    }
    if (outcome.end == ChildEnd::finished || first + shown >= count) {
        if (shown > 0)
            write_err(printed_lines(module_name(first + shown - 1), left));
        return shown;
    }
    // The module in progress ended the child: its verdict is the child's
    // report, or the tool's own line when the child made none.
    take(first + shown, {{outcome.end == ChildEnd::killed ? exit_usage : exit_check_failed, "", ""},
                         outcome.line, left});
    return shown + 1;
}

} // namespace

bool run_modules_in_children(size_t count, const std::function<Arguments(size_t first)> &args_from,
                             DWORD module_ms, const std::function<std::string(size_t)> &module_name,
                             const std::function<void(size_t, const ModuleVerdict &)> &take) {
    for (size_t next = 0; next < count;) {
        const size_t done = run_one_child(count, next, args_from(next), module_ms, module_name, take);
        if (done == 0)
            return false;
        next += done;
    }
    return true;
}

} // namespace gaugebench
