// The child's one driver (child_driver.h), on top of ChildRun.
#include "child_driver.h"

#include <algorithm>
#include <map>
#include <vector>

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

namespace {

// The children of one run of the command, `jobs` of them at once: each
// worker takes the next run of the list and drives children over it until
// it is done; verdicts are handed on in the order of the list.
class ModuleRuns {
public:
    ModuleRuns(size_t count, unsigned jobs, const std::function<Arguments(size_t, size_t)> &args_from,
               DWORD module_ms, const std::function<std::string(size_t)> &module_name,
               const std::function<void(size_t, const ModuleVerdict &)> &take)
        : count_(count), args_from_(args_from), module_ms_(module_ms), module_name_(module_name),
          take_(take) {
        // Two runs for each child at once, so that a slow module holds up
        // half of its worker's share, and at most 50 modules a run, so that
        // a long list is still spread out as it ends. A child started costs
        // about as much as checking eight sound modules in one, so a run
        // holds at least eight: a short list is one child's, as without jobs.
        run_length_ = jobs <= 1 ? count : std::clamp<size_t>((count + jobs * 2 - 1) / (jobs * 2), 8, 50);
        InitializeCriticalSection(&lock_);
    }
    ~ModuleRuns() { DeleteCriticalSection(&lock_); }

    bool run(unsigned jobs) {
        std::vector<HANDLE> workers;
        for (unsigned j = 1; j < jobs; ++j)
            if (HANDLE worker = CreateThread(nullptr, 0, &ModuleRuns::worker, this, 0, nullptr))
                workers.push_back(worker);
        work();
        WaitForMultipleObjects(DWORD(workers.size()), workers.data(), TRUE, INFINITE);
        for (HANDLE worker : workers)
            CloseHandle(worker);
        return !failed_;
    }

private:
    static DWORD WINAPI worker(void *runs) {
        static_cast<ModuleRuns *>(runs)->work();
        return 0;
    }

    void work() {
        for (;;) {
            EnterCriticalSection(&lock_);
            const size_t first = next_, end = std::min(count_, next_ + run_length_);
            next_ = end;
            const bool stop = failed_ || first >= count_;
            LeaveCriticalSection(&lock_);
            if (stop)
                return;
            auto take = [this](size_t i, const ModuleVerdict &verdict) { hand_on(i, verdict); };
            for (size_t at = first; at < end;) {
                const size_t done = run_one_child(end, at, args_from_(at, end), module_ms_, module_name_, take);
                if (done == 0) {
                    failed_ = true;
                    return;
                }
                at += done;
            }
        }
    }

    // The verdict kept until those before it are handed on.
    void hand_on(size_t i, const ModuleVerdict &verdict) {
        EnterCriticalSection(&lock_);
        waiting_.emplace(i, verdict);
        for (auto first = waiting_.find(shown_); first != waiting_.end(); first = waiting_.find(shown_)) {
            take_(shown_++, first->second);
            waiting_.erase(first);
        }
        LeaveCriticalSection(&lock_);
    }

    const size_t count_;
    const std::function<Arguments(size_t, size_t)> &args_from_;
    const DWORD module_ms_;
    const std::function<std::string(size_t)> &module_name_;
    const std::function<void(size_t, const ModuleVerdict &)> &take_;
    size_t run_length_;
    CRITICAL_SECTION lock_;
    size_t next_ = 0, shown_ = 0;
    std::map<size_t, ModuleVerdict> waiting_;
    volatile bool failed_ = false;
};

} // namespace

bool run_modules_in_children(size_t count,
                             const std::function<Arguments(size_t first, size_t end)> &args_from,
                             DWORD module_ms, const std::function<std::string(size_t)> &module_name,
                             const std::function<void(size_t, const ModuleVerdict &)> &take,
                             unsigned jobs) {
    jobs = unsigned(std::clamp<size_t>(jobs, 1, std::max<size_t>(count, 1)));
    ModuleRuns runs(count, jobs, args_from, module_ms, module_name, take);
    return runs.run(jobs);
}

unsigned processors_here() {
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process) {
        unsigned n = 0;
        for (; process; process &= process - 1)
            ++n;
        return n;
    }
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors ? info.dwNumberOfProcessors : 1;
}

} // namespace gaugebench
