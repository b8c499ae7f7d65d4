// Calling every element's callback as the host does before a frame; the
// bench guards and names each call.
#include "callback_answers.h"

#include <string.h>

namespace gaugebench {

namespace {

double value_of(const VariableValues &values, uint32_t id) {
    auto found = values.find(id);
    return found == values.end() ? 0.0 : found->second;
}

template <typename Element> Element *element_record(bench::GaugeHost &host, size_t element) {
    return reinterpret_cast<Element *>(host.elements().at(element).header);
}

} // namespace

double call_lamp(bench::GaugeHost &host, size_t element, double value) {
    return host.lamp_index(element_record<IconElement>(host, element), value);
}

std::string call_readout(bench::GaugeHost &host, size_t element, double value) {
    StringElement *readout = element_record<StringElement>(host, element);
    char *buffer = host.text_buffer(readout);
    memset(buffer, 0, bench::GaugeHost::text_buffer_size);
    host.format(readout, value);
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
