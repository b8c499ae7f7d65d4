// Calling an element's callback as the host does: the variable's value or
// the text buffer is put in place first. A callback that does not return (it
// calls a forbidden entry, faults, or lies outside the module's code) gives
// not-a-number. With the call rules watched, what it returned and wrote is
// judged after each call.
#include <string.h>

#include <algorithm>
#include <cmath>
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

// "1st", "2nd", "3rd", "4th", "11th", "40th".
std::string ordinal(unsigned n) {
    const unsigned tens = n % 100;
    const char *suffix = (tens >= 11 && tens <= 13) ? "th"
                         : n % 10 == 1              ? "st"
                         : n % 10 == 2              ? "nd"
                         : n % 10 == 3              ? "rd"
                                                    : "th";
    return std::to_string(n) + suffix;
}

// What a finding of one element is noted once under.
std::string key(const void *element) {
    return std::to_string(reinterpret_cast<uintptr_t>(element));
}

} // namespace

std::string GaugeHost::element_name(size_t element) const {
    return element < current_->names.size() ? current_->names[element] : "element " + std::to_string(element);
}

// A callback's first call is "its callback"; each later one carries its
// number, so that a fault met only after many frames says when.
std::string GaugeHost::callback_name(const ElementHeader *element) {
    const auto at = std::find_if(current_->elements.begin(), current_->elements.end(),
                                 [&](const TreeElement &e) { return e.header == element; });
    const std::string name = element_name(static_cast<size_t>(at - current_->elements.begin()));
    const unsigned n = ++calls_made_[element];
    return gauge_named(n == 1 ? name + ": its callback" : name + ": the " + ordinal(n) + " call of its callback");
}

double GaugeHost::lamp_index(IconElement *lamp, double value) {
    lamp->source.value = value;
    LampCall c = {lamp, std::numeric_limits<double>::quiet_NaN()};
    in_callback_ = true;
    callback_given_ = value;
    const CallResult result =
        watched_call(callback_name(&lamp->header), reinterpret_cast<const void *>(lamp->callback),
                     [](void *p) {
                         auto &call = *static_cast<LampCall *>(p);
                         const uint32_t source =
                             uint32_t(reinterpret_cast<uintptr_t>(&call.lamp->source));
                         call.result = call_module_code(
                             reinterpret_cast<const void *>(call.lamp->callback), {source}, true);
                     },
                     &c);
    in_callback_ = false;
    if (watch_calls_ && result.returned() && !std::isfinite(c.result))
        note("result-not-finite", key(lamp) + "/" + std::to_string(std::isnan(c.result)),
             result.call + " returned " + value_text(c.result) + " for " + value_text(value));
    return c.result;
}

double GaugeHost::format(StringElement *readout, double value) {
    char *chosen = watcher_ ? watcher_->text_buffer_for(readout) : nullptr;
    char *const own = text_buffer(readout);
    readout->text = chosen ? chosen : own;
    text_buffers_.formatting(readout, value);
    FormatCall c = {readout, value, std::numeric_limits<double>::quiet_NaN()};
    in_callback_ = true;
    callback_given_ = value;
    const CallResult result =
        watched_call(callback_name(&readout->header), reinterpret_cast<const void *>(readout->callback),
                     [](void *p) {
                         auto &call = *static_cast<FormatCall *>(p);
                         uint32_t value[2];
                         memcpy(value, &call.value, sizeof value);
                         call.result = call_module_code(
                             reinterpret_cast<const void *>(call.readout->callback),
                             {value[0], value[1]}, true);
                     },
                     &c);
    in_callback_ = false;
    if (!watch_calls_ || !result.returned() || chosen)
        return c.result;
    const std::string given = " for " + value_text(value);
    if (!std::isfinite(c.result))
        note("result-not-finite", key(readout) + "/" + std::to_string(std::isnan(c.result)),
             result.call + " returned " + value_text(c.result) + given);
    if (!text_buffers_.start_intact(readout))
        note("text-buffer-underrun", key(readout) + "/start",
             result.call + ": the formatter " + text_buffer_underrun_words + " " +
                 std::to_string(text_buffer_size) + "-byte text buffer, given " + value_text(value));
    const size_t length = strnlen(own, text_buffer_size);
    if (length == text_buffer_size)
        note("text-unterminated", key(readout) + "/zero",
             result.call + " left its text without a terminating zero in its " +
                 std::to_string(text_buffer_size) + "-byte buffer" + given);
    else if (length > readout->char_count)
        note("text-too-long", key(readout) + "/long",
             result.call + " wrote " + quoted_bytes(own, length) + " (" + std::to_string(length) +
                 " characters)" + given + ", longer than its char_count " +
                 std::to_string(readout->char_count));
    return c.result;
}

// Each buffer keeps its address until the module is let go.
char *GaugeHost::text_buffer(const StringElement *readout) { return text_buffers_.buffer(readout); }

} // namespace bench
