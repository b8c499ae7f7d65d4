// A module's callback answers for one set of variable values: every value
// written into the sources that name it, every element's callback called, as
// the host does before it draws.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

#include "element_kinds.h"
#include "gauge_bench.h"
#include "variable_values.h"

namespace gaugebench {

// Every element's answer that has a callback, in the order of the walk.
struct CallbackAnswers {
    std::vector<ElementAnswer> elements;
};

// Writes each source's value from `values` (0 for a variable not given) and
// calls each element's callback as its kind says. The host must be loaded
// and installed.
CallbackAnswers run_callbacks(bench::GaugeHost &host, const VariableValues &values);

// One call of a lamp's callback with its source at `value`, and of a
// readout's formatter with `value`; element is the lamp's or readout's number
// in the element tree.
double call_lamp(bench::GaugeHost &host, size_t element, double value);
std::string call_readout(bench::GaugeHost &host, size_t element, double value);

} // namespace gaugebench
