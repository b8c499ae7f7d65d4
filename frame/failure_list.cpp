// The module's one failure list: one record, the end record, then 8 zero bytes.
#include "module_frame.h"

namespace {
// The one failure the list names, and what the host is to do on it. Both are
// the host's codes: the host reads the list when one of its failures strikes
// a gauge; gaugebench walks the list to its end record inside the module and
// reports nothing else of it.
constexpr uint32_t failure_key = 1;
constexpr uint32_t failure_action = 3;
} // namespace

constinit FailureRecord failure_list[3] = {
    {.key = failure_key, .action = failure_action},
    {.key = 0, .action = 0},
    {.key = 0, .action = 0},
};
