// The threads that module code starts. The host starts and ends threads of
// its own all the time; a module may start threads too, which run module
// code beside the host's calls and may fault, or go on running after the
// module is gone. The bench learns of every new thread of the process as it
// starts (a TLS callback of the program, which runs in each new thread
// before its start routine), and takes as the module's every thread whose
// start address lies in a loaded module's image, naming the call into the
// module whose span holds the thread's creation time. The module's unload
// also takes as the module's every thread of the process that a call into
// the module created (by its creation time), wherever it starts, but in the
// program's own image: the bench's and the tool's threads start there. What
// the bench keeps of each thread lies in fixed records, so that a fault
// report needs no heap and no lock.
#pragma once

#include <windows.h>

#include <string>

namespace bench {

class GaugeHost;

// One thread that module code started.
struct ModuleThread {
    DWORD id;
    HANDLE handle;                  // to wait for its end; null if it could not be opened
    const void *start;              // its start address
    const GaugeHost *volatile host; // the host whose module started it; set last
    char path[1024];                // that module file, as the host was given it
    char call[512];                 // the call into the module that started it; "" when unknown
    volatile LONG ended;            // 1 once it has ended
};

// The module thread with this id, or null when the thread is not the module's.
const ModuleThread *module_thread(DWORD thread_id);

// "a thread that element 1 (...): its callback at 0x10001234 started, at
// 0x10001300": how the reports name a module's thread.
std::string thread_name(const ModuleThread &thread);

// The bench's notes on what runs (routine_stop.cpp, module_image.cpp).
void note_image(const GaugeHost *host, const void *base, size_t size, const std::string &path);
void forget_image(const GaugeHost *host);
void note_running_call(const GaugeHost *host, const std::string &call);

// Waits up to `wait_ms` for the threads that the host's module started to
// end; the first still running then, or null.
const ModuleThread *thread_still_running(const GaugeHost *host, DWORD wait_ms);

} // namespace bench
