// The module's one failure list: one record, the end record, then 8 zero bytes.
#include "module_frame.h"

constinit FailureRecord failure_list[3] = {
    {.key = 1, .action = 3},
    {.key = 0, .action = 0},
    {.key = 0, .action = 0},
};
