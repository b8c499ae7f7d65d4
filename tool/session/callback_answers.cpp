// Calling every element's callback as the host does before a frame, each
// call guarded and named after its element.
#include "callback_answers.h"

#include <string.h>

#include "module_guard.h"
#include "module_session.h"

namespace gaugebench {

namespace {

double value_of(const VariableValues &values, uint32_t id) {
    auto found = values.find(id);
    return found == values.end() ? 0.0 : found->second;
}

template <typename Element> Element *element_record(bench::GaugeHost &host, size_t element) {
    return reinterpret_cast<Element *>(host.elements().at(element).header);
}

std::string callback_call(const bench::GaugeHost &host, size_t element, const void *callback) {
    const std::string what = element_name(host, element) + ": its callback at " + code_address(callback);
    require_module_code(host.module(), callback, what);
    return what;
}

} // namespace

double call_lamp(bench::GaugeHost &host, size_t element, double value) {
    IconElement *lamp = element_record<IconElement>(host, element);
    ModuleCall guard(callback_call(host, element, reinterpret_cast<const void *>(lamp->callback)));
    return host.lamp_index(lamp, value);
}

std::string call_readout(bench::GaugeHost &host, size_t element, double value) {
    StringElement *readout = element_record<StringElement>(host, element);
    char *buffer = host.text_buffer(readout);
    memset(buffer, 0, bench::GaugeHost::text_buffer_size);
    {
        ModuleCall guard(callback_call(host, element, reinterpret_cast<const void *>(readout->callback)));
        host.format(readout, value);
    }
    return std::string(buffer, strnlen(buffer, bench::GaugeHost::text_buffer_size));
}

// Every lamp and readout of the tree, children of children too, called in
// the order of the walk.
CallbackAnswers run_callbacks(bench::GaugeHost &host, const VariableValues &values) {
    CallbackAnswers state;
    const auto &elements = host.elements();
    for (size_t element = 0; element < elements.size(); ++element) {
        ElementHeader *header = elements[element].header;
        if (header->kind == element_icon) {
            auto *lamp = reinterpret_cast<IconElement *>(header);
            const double index = call_lamp(host, element, value_of(values, lamp->source.id));
            const bool shown = index >= 0 && index < double(lamp->picture_count);
            state.lamps.push_back({element, lamp, index, shown});
        } else if (header->kind == element_string) {
            auto *readout = reinterpret_cast<StringElement *>(header);
            for (ModuleVariable &source : readout->sources)
                if (source.id != 0)
                    source.value = value_of(values, source.id);
            const std::string text =
                call_readout(host, element, value_of(values, readout->sources[0].id));
            state.readouts.push_back({element, readout, text});
        }
    }
    return state;
}

} // namespace gaugebench
