// One call of one formatter, checked against the model: its text, its result
// bit for bit, no exception flag raised, the control word as it was, and
// exactly its result left on the x87 stack.
#pragma once

#include "readout_models.h"
#include "x87_call.h"

// True if every check held; each failure is reported through check().
bool check_formatter_call(bench::GaugeHost &host, const ModelledReadout &readout, uint64_t argument_bits,
                          uint16_t control);
