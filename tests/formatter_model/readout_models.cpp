// Built with -msse2 -mfpmath=sse: the compare, the multiply and the fabs are
// SSE2 instructions, exact IEEE 754 double arithmetic under the default
// MXCSR, which nothing here changes.
#include "readout_models.h"

#include <math.h>
#include <string.h>

namespace {

struct KnownReadout {
    const char *name;
    ReadoutKind kind;
};

constexpr KnownReadout known_readouts[] = {
    {"heading readout", ReadoutKind::three_digits}, {"course readout", ReadoutKind::three_digits},
    {"left ALT readout", ReadoutKind::five_digits},  {"right ALT readout", ReadoutKind::five_digits},
    {"SPD readout", ReadoutKind::speed},             {"MCH readout", ReadoutKind::mach},
};

int64_t truncated(double x) {
    if (!(fabs(x) < 9223372036854775808.0))
        return INT64_MIN;
    return static_cast<int64_t>(x);
}

} // namespace

std::vector<ModelledReadout> modelled_readouts(const bench::GaugeHost &host, const ModuleExpectation &expected) {
    std::vector<ModelledReadout> found;
    const auto &children = host.children();
    for (size_t i = 0; i < children.size() && i + 1 < expected.elements.size(); ++i) {
        if (children[i]->kind != element_string)
            continue;
        const char *name = expected.elements[i + 1].name;
        bool known = false;
        for (const KnownReadout &k : known_readouts)
            if (strcmp(k.name, name) == 0) {
                found.push_back({k.name, reinterpret_cast<StringElement *>(children[i]), k.kind});
                known = true;
            }
        if (!known)
            return {};
    }
    return found;
}

ModelOutcome model_outcome(ReadoutKind kind, uint64_t argument_bits) {
    double x;
    memcpy(&x, &argument_bits, sizeof x);
    const char *format = "%03d";
    uint32_t mask = 0xFFFF;
    switch (kind) {
    case ReadoutKind::three_digits:
        break;
    case ReadoutKind::five_digits:
        format = "%05d";
        mask = 0xFFFFFFFF;
        break;
    case ReadoutKind::speed:
        if (x > 450.0)
            x = 450.0;
        break;
    case ReadoutKind::mach:
        x = x * 100.0;
        format = ".%02d";
        break;
    }
    ModelOutcome outcome;
    char text[32];
    wsprintfA(text, format, static_cast<int32_t>(static_cast<uint32_t>(truncated(x)) & mask));
    outcome.text = text;
    // The x87 load of a 64-bit float (masked, in this program's own state)
    // gives the 80-bit form, a signalling NaN quieted.
    const long double loaded = x;
    memcpy(outcome.result, &loaded, sizeof outcome.result);
    return outcome;
}
