// The child's side of the protocol: its flags and its view of the shared note.
#include "child_protocol.h"

#include <stdint.h>
#include <stdlib.h>

namespace gaugebench {

namespace {

bool module_code_here_flag = false;
bool child_flag = false;

} // namespace

void set_module_code_runs_here(bool on) { module_code_here_flag = on; }
bool module_code_runs_here() { return module_code_here_flag; }
void set_child(bool on) { child_flag = on; }
bool is_child() { return child_flag; }
unsigned process_exit_code(int code) { return child_flag ? child_exit_base + code : code; }

CallNote *call_note() {
    static CallNote *note = [] {
        char text[32];
        if (!child_flag || !GetEnvironmentVariableA(call_note_variable, text, sizeof text))
            return static_cast<CallNote *>(nullptr);
        HANDLE mapping = reinterpret_cast<HANDLE>(strtoul(text, nullptr, 16));
        return static_cast<CallNote *>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(CallNote)));
    }();
    return note;
}

} // namespace gaugebench
