// The end of the program, in the tool and in its child.
#pragma once

namespace gaugebench {

// Flushes the C streams, gives a child's exit code to the tool
// (child_protocol.h) and, when a module stayed loaded, ends the process here
// with `code`: such a module has had its last DLL entry call under the
// guard already, and the loader must not make it again at the exit. Returns
// otherwise, for main to return `code`.
void finish_program(int code);

} // namespace gaugebench
