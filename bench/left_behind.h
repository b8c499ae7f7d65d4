// What a module may leave in the process after its unload that the host
// would meet later, pointing into an image that is gone: the process's
// unhandled-exception filter, a vectored exception handler. Nothing lists
// the vectored handlers: the bench raises an exception of its own, with a
// handler of its own at the head of the list and one at its end, and sees
// whether the dispatcher runs code in the module's former image on the way.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "module_watch.h"

namespace bench {

// search_left_handlers(on) is in module_watch.h.
bool searching_left_handlers();

// The filter's address when the process's unhandled-exception filter lies
// in [base, base + size), else null.
const void *filter_left_in(uintptr_t base, size_t size);

// Raises the bench's own exception on this thread, which every sound
// handler passes on; the address in [base, base + size) that the dispatcher
// called on its way, or null when none. A handler left in a pinned module,
// whose code is still there, runs as it would for any exception and is not
// found.
const void *vectored_handler_left_in(uintptr_t base, size_t size);

} // namespace bench
