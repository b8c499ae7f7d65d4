// Calling an element's callback as the host does: the variable's value or
// the text buffer is put in place first.
#include "gauge_bench.h"
#include "service_tables.h"

namespace bench {

double GaugeHost::lamp_index(IconElement *lamp, double value) {
    drive();
    lamp->source.value = value;
    return lamp->callback(&lamp->source);
}

double GaugeHost::format(StringElement *readout, double value) {
    drive();
    auto chosen = chosen_buffers_.find(readout);
    readout->text = chosen != chosen_buffers_.end() ? chosen->second : text_buffer(readout);
    return readout->callback(value);
}

// A map's elements stay where they are, so each buffer keeps its address.
char *GaugeHost::text_buffer(const StringElement *readout) { return text_buffers_[readout].data(); }

void GaugeHost::use_text_buffer(const StringElement *readout, char *buffer) {
    if (buffer)
        chosen_buffers_[readout] = buffer;
    else
        chosen_buffers_.erase(readout);
}

} // namespace bench
