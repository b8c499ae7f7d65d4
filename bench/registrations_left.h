// What a module may leave registered in the process at its unload that calls
// into its image once the image is gone: a timer with a callback of its own,
// a windows hook or WinEvent hook, a window or window class whose procedure
// is its own, a C run-time exit handler, a console control handler. Windows lists a process's windows but none of the rest;
// each is made through an import, though, which the bench replaces
// (import_interception.h) to keep a ledger of what the module registered and
// removed. As the module's DLL entry has run for the last time, and before
// its image is freed, the bench looks at what is still there with a
// callback in the image, without calling any of it, and removes it, so that
// nothing meets the freed code later.
#pragma once

#include <string>
#include <vector>

namespace bench {

// Puts the ledger's replacements into every module loaded from now on.
void keep_registration_ledger();

// What the unload of the module whose image lay at `base` found still
// registered and removed, one text each ("a timer whose callback at
// 0x10001122 (x.gau+0x1122) is still set"), in the order the module
// registered them, its windows and then its classes last; empty when
// nothing was left. Given once.
std::vector<std::string> take_registrations_left(const void *base);

} // namespace bench
