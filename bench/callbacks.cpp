// Calling an element's callback as the host does: the variable's value or
// the text buffer is put in place first. A callback that does not return (it
// calls a forbidden entry, faults, or lies outside the module's code) gives
// not-a-number.
#include <string.h>

#include <algorithm>
#include <limits>

#include "call_thunk.h"
#include "gauge_bench.h"

namespace bench {

namespace {

struct LampCall {
    IconElement *lamp;
    double result;
};

struct FormatCall {
    StringElement *readout;
    double value;
    double result;
};

} // namespace

std::string GaugeHost::element_name(size_t element) const {
    return element < names_.size() ? names_[element] : "element " + std::to_string(element);
}

std::string GaugeHost::callback_name(const ElementHeader *element) const {
    const auto at = std::find_if(elements_.begin(), elements_.end(),
                                 [&](const TreeElement &e) { return e.header == element; });
    return element_name(static_cast<size_t>(at - elements_.begin())) + ": its callback";
}

double GaugeHost::lamp_index(IconElement *lamp, double value) {
    lamp->source.value = value;
    LampCall c = {lamp, std::numeric_limits<double>::quiet_NaN()};
    call(callback_name(&lamp->header), reinterpret_cast<const void *>(lamp->callback),
         [](void *p) {
             auto &call = *static_cast<LampCall *>(p);
             const uint32_t source = uint32_t(reinterpret_cast<uintptr_t>(&call.lamp->source));
             call.result = call_module_code(reinterpret_cast<const void *>(call.lamp->callback),
                                            {source}, true);
         },
         &c);
    return c.result;
}

double GaugeHost::format(StringElement *readout, double value) {
    char *chosen = watcher_ ? watcher_->text_buffer_for(readout) : nullptr;
    readout->text = chosen ? chosen : text_buffer(readout);
    FormatCall c = {readout, value, std::numeric_limits<double>::quiet_NaN()};
    call(callback_name(&readout->header), reinterpret_cast<const void *>(readout->callback),
         [](void *p) {
             auto &call = *static_cast<FormatCall *>(p);
             uint32_t value[2];
             memcpy(value, &call.value, sizeof value);
             call.result = call_module_code(reinterpret_cast<const void *>(call.readout->callback),
                                            {value[0], value[1]}, true);
         },
         &c);
    return c.result;
}

// A map's elements stay where they are, so each buffer keeps its address.
char *GaugeHost::text_buffer(const StringElement *readout) { return text_buffers_[readout].data(); }

} // namespace bench
