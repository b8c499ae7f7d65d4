// An independent model of every readout formatter, in SSE2 arithmetic: the
// limit a compare, the product a multiply, the truncation the compiler's own
// conversion of a value already known to fit. It knows each readout of both
// modules by its name in the expectation tables.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "gauge_bench.h"
#include "module_expectations.h"

enum class ReadoutKind { three_digits, five_digits, speed, mach };

struct ModelledReadout {
    const char *name;
    StringElement *element;
    ReadoutKind kind;
};

// The readouts of the loaded module, each with its kind; empty if the module
// has a readout this model does not know.
std::vector<ModelledReadout> modelled_readouts(const bench::GaugeHost &host, const ModuleExpectation &expected);

// What the formatter hands wsprintfA for this value.
struct ModelText {
    const char *format;
    int32_t number;
};

ModelText model_text(ReadoutKind kind, uint64_t argument_bits);

struct ModelOutcome {
    std::string text;
    uint8_t result[10];  // the result as st(0) holds it, in 80 bits
};

ModelOutcome model_outcome(ReadoutKind kind, uint64_t argument_bits);
