// A module's callback answers for one set of variable values: every value
// written into the sources that name it, every element's callback called, as
// the host does before it draws.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

#include "gauge_bench.h"
#include "variable_values.h"

namespace gaugebench {

struct LampAnswer {
    size_t element;            // the lamp's number in the element tree (root = 0)
    const IconElement *record;
    double index;              // what its callback returned
    bool shown;                // 0 <= index < picture_count: its picture is drawn
};

struct ReadoutAnswer {
    size_t element;            // the readout's number in the element tree
    const StringElement *record;
    std::string text;          // what its formatter wrote
};

struct CallbackAnswers {
    std::vector<LampAnswer> lamps;
    std::vector<ReadoutAnswer> readouts;
};

// Writes each source's value from `values` (0 for a variable not given) and
// calls each lamp's and readout's callback. The host must be loaded and
// installed.
CallbackAnswers run_callbacks(bench::GaugeHost &host, const VariableValues &values);

// One call of a lamp's callback with its source at `value`, and of a
// readout's formatter with `value`; element is the lamp's or readout's number
// in the element tree.
double call_lamp(bench::GaugeHost &host, size_t element, double value);
std::string call_readout(bench::GaugeHost &host, size_t element, double value);

} // namespace gaugebench
