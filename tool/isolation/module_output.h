// What module code prints: the child's standard output and error are a pipe
// of the tool's making, drained in the child into the shared record
// (child_protocol.h), so that a module that prints, floods or closes its
// standard handles reaches none of the tool's streams.
#pragma once

#include <windows.h>

#include "child_protocol.h"
#include "printed_text.h"

namespace gaugebench {

// Bytes drained from the pipe into the record: the first printed_kept_limit
// kept, all counted; the child's marker that it has caught up taken out.
class OutputSieve {
public:
    // Feeds bytes in; true if the marker's last byte was among them.
    bool feed(ChildRecord &record, const char *bytes, size_t size);

private:
    size_t matched_ = 0; // bytes of the marker met so far
};

// The child: starts the drain of the pipe the record names, before any
// module loads. False if there is none.
bool start_module_output_drain(ChildRecord &record);

// The child: waits, at most 2 s, until the drain has kept all that was
// written to the pipe before now (the C run-time's buffers flushed first).
void catch_up_with_module_output();

// The child: what module code printed since the last take, once the C
// run-time's buffers are flushed and the drain has caught up with the pipe;
// the record's part emptied.
PrintedText take_module_output();

// The child: what the drain has taken in so far, without waiting for it;
// the record's part emptied. For a long stay, taken after each frame.
PrintedText take_drained_output();

// The tool, once the child has ended: what the child left in the record and
// in the pipe (read through the tool's own copy of its read end), emptied.
PrintedText take_left_output(ChildRecord &record, HANDLE pipe_read);

} // namespace gaugebench
