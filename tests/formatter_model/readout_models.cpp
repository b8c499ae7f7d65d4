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

namespace {

// The value after the formatter's own step: the limit or the product.
double stepped(ReadoutKind kind, uint64_t argument_bits) {
    double x;
    memcpy(&x, &argument_bits, sizeof x);
    if (kind == ReadoutKind::speed && x > 450.0)
        x = 450.0;
    if (kind == ReadoutKind::mach)
        x = x * 100.0;
    return x;
}

} // namespace

ModelText model_text(ReadoutKind kind, uint64_t argument_bits) {
    const int64_t n = truncated(stepped(kind, argument_bits));
    switch (kind) {
    case ReadoutKind::five_digits:
        return {"%05d", static_cast<int32_t>(n)};
    case ReadoutKind::mach:
        return {".%02d", static_cast<uint16_t>(n)};
    default:
        return {"%03d", static_cast<uint16_t>(n)};
    }
}

ModelOutcome model_outcome(ReadoutKind kind, uint64_t argument_bits) {
    const ModelText input = model_text(kind, argument_bits);
    ModelOutcome outcome;
    char text[32];
    wsprintfA(text, input.format, input.number);
    outcome.text = text;
    // The x87 load of a 64-bit float (masked, in this program's own state)
    // gives the 80-bit form, a signalling NaN quieted.
    const long double loaded = stepped(kind, argument_bits);
    memcpy(outcome.result, &loaded, sizeof outcome.result);
    return outcome;
}
