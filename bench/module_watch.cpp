/*
 * Copies a live module thread's file and name out of its reusable record.
 */
#include "module_watch.h"

#include "module_threads.h"

namespace bench {

bool module_thread_named(DWORD thread_id, std::string &file, std::string &name) {
    const ModuleThread *thread = module_thread(thread_id);
    // On false, both strings stay untouched.
    if (!thread)
        return false;
    file = thread->path;
    name = thread_name(*thread);
    return true;
}

} // namespace bench
