// A module that ends its own process, with ExitProcess or TerminateProcess
// of itself, ends the child's output drain with every other thread, which may
// then hold bytes it has read and not yet kept. The child stands between the
// module and those two calls: the drain catches up first, so that what the
// module printed last reaches the tool whole.
#pragma once

namespace gaugebench {

// The child: before any module loads.
void catch_up_before_process_ends();

} // namespace gaugebench
