// Calling every element's callback as the host does before a frame; the
// bench guards and names each call.
#include "callback_answers.h"

#include <string.h>

namespace gaugebench {

namespace {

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

// Every element of the tree that has a callback, children of children too,
// called in the order of the walk.
CallbackAnswers run_callbacks(bench::GaugeHost &host, const VariableValues &values) {
    CallbackAnswers answers;
    const auto &elements = host.elements();
    for (size_t element = 0; element < elements.size(); ++element) {
        const ElementHeader *header = elements[element].header;
        const KindRow *kind = element_kind(header->kind);
        ElementAnswer answer{element, header, kind};
        if (kind && kind->answer(host, element, values, answer))
            answers.elements.push_back(std::move(answer));
    }
    return answers;
}

} // namespace gaugebench
