// Telling a child process that was killed from outside the tool (a signal
// sent to its Unix process under wine, a kill by the user) from one that a
// module's code ended. Under the ./gaugebench launcher, the witness of the
// tool's processes (launcher/call_witness.c), the parent of each of their
// Unix processes, writes a note of how each one ended into the folder
// GAUGEBENCH_ENDINGS names. The child finds its Unix process among the
// witness's children by its command line, and writes its id into its record
// as it starts.
#pragma once

#include <windows.h>

#include <string>

namespace gaugebench {

// The child: its Unix process id, when the launcher's witness watches it;
// 0 elsewhere. `record_argument` is the child's argument after
// --module-child, which names the record and is the child's own.
DWORD own_unix_process_id(const std::string &record_argument);

// For a child that ended without a verdict: "signal 9 (SIGKILL)" if its
// Unix process was ended by a signal that comes from outside (not one of a
// fault of its own code, as a wrecked stack gives); "" if not, or unknown.
std::string outside_signal(DWORD unix_process_id);

} // namespace gaugebench
