// What the tool's watch over module code asks of the bench beyond the
// host's calls: whose thread faulted, and whether unloads look for the
// exception handlers a module leaves behind.
#pragma once

#include <windows.h>

#include <string>

namespace bench {

// For a thread that module code started: the module file and the thread as
// the reports name it ("a thread that element 1 (...): its callback at
// 0x10001234 started, at 0x10001300"); false for any other thread.
bool module_thread_named(DWORD thread_id, std::string &file, std::string &name);

// Whether the unload searches for handlers left; off unless the program
// turns it on. The search raises an exception, which a program that ends
// itself at any exception (a test's fault report, say) must not meet.
void search_left_handlers(bool on);

} // namespace bench
