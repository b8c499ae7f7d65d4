/*
 * Puts two functions in the place of the process-ending imports. Each drains the module's output
 * where the process itself is about to end, then passes the call on through the address saved for
 * it in the table below.
 */
#include "process_end_catch_up.h"

#include <windows.h>

#include "import_interception.h"
#include "module_output.h"

namespace gaugebench {

namespace {

// The functions as kernel32 exports them, written before the first call.
const void *exit_process = nullptr;
const void *terminate_process = nullptr;

void WINAPI module_exits_process(UINT code) {
    catch_up_with_module_output();
    reinterpret_cast<void(WINAPI *)(UINT)>(exit_process)(code);
}

BOOL WINAPI module_terminates_process(HANDLE process, UINT code) {
    // GetCurrentProcess returns a pseudo handle, so a real handle to this same process is
    // recognised by its id instead. Ending another process needs no catching up.
    if (process == GetCurrentProcess() || GetProcessId(process) == GetCurrentProcessId())
        catch_up_with_module_output();
    return reinterpret_cast<BOOL(WINAPI *)(HANDLE, UINT)>(terminate_process)(process, code);
}

const bench::ImportReplacement process_ends[] = {
    {L"kernel32.dll", "ExitProcess", reinterpret_cast<const void *>(module_exits_process),
     &exit_process},
    {L"kernel32.dll", "TerminateProcess", reinterpret_cast<const void *>(module_terminates_process),
     &terminate_process},
};

} // namespace

void catch_up_before_process_ends() {
    bench::replace_imports(process_ends, sizeof process_ends / sizeof *process_ends);
}

} // namespace gaugebench
