// The threads that module code starts. The host starts and ends threads of
// its own all the time; a module may start threads too, which run module
// code beside the host's calls and may fault, or go on running after the
// module is gone. The bench learns of every new thread of the process as it
// starts (a TLS callback of the program, which runs in each new thread
// before its start routine), and takes as the module's every thread whose
// start address lies in a loaded module's image, naming the call into the
// module whose span holds the thread's creation time. The module's unload
// also takes as the module's every thread of the process that a call into
// the module started at a routine a caller can name (one the system
// exports, such as its Sleep, or a C run-time's start of the caller's
// routine), wherever it lies but in the program's own image: the bench's
// and the tool's threads start there, and a thread that an API starts for
// its own work (a pool's worker) starts at code its DLL does not export.
// A thread is known by its id and its creation time, so that a new thread
// with the id of one that ended is a thread of its own. The records are
// reused once their threads end and grow in blocks that stay, so that a
// fault report reads them with no heap and no lock.
#pragma once

#include <windows.h>

#include <string>

namespace bench {

class GaugeHost;

// One thread that module code started.
struct ModuleThread {
    volatile LONG state;      // free, being written, live or ended (module_threads.cpp)
    DWORD id;
    ULONGLONG created;        // its creation time: with the id, which thread it is
    const void *start;        // its start address
    const GaugeHost *host;    // the host whose module started it
    char path[1024];          // that module file, as the host was given it
    char call[512];           // the call into the module that started it; "" when unknown
};

// The live module thread with this id, or null when the thread is not the module's.
const ModuleThread *module_thread(DWORD thread_id);

// "a thread that element 1 (...): its callback at 0x10001234 started, at
// 0x10001300": how the reports name a module's thread.
std::string thread_name(const ModuleThread &thread);

// The bench's notes on what runs (routine_stop.cpp, module_image.cpp).
void note_image(const GaugeHost *host, const void *base, size_t size, const std::string &path);
void forget_image(const GaugeHost *host);
void note_running_call(const GaugeHost *host, const std::string &call);

// Waits up to `wait_ms` for the threads that the host's module started to
// end; the first still running then (a copy, kept until the next call on
// this thread), or null.
const ModuleThread *thread_still_running(const GaugeHost *host, DWORD wait_ms);

} // namespace bench
