// The rules a frame's answers are checked by: a lamp index that is no number,
// a readout text longer than the readout was made for, a text left without
// its terminating zero in the bench's buffer.
#include "frame_rules.h"

#include <math.h>
#include <string.h>

#include "element_kinds.h"
#include "json_text.h"
#include "text_format.h"

namespace gaugebench {

namespace {

std::optional<RuleFinding> check_answer(bench::GaugeHost &host, const ElementAnswer &answer) {
    const std::string element = host.element_name(answer.element);
    if (answer.record->kind == element_icon && !isfinite(answer.index))
        return RuleFinding{"lamp-index-not-finite", false,
                           element + format(": its callback returned %g", answer.index)};
    if (answer.record->kind != element_string)
        return std::nullopt;
    const StringElement &readout = *reinterpret_cast<const StringElement *>(answer.record);
    const char *buffer = host.text_buffer(&readout);
    if (!memchr(buffer, 0, bench::GaugeHost::text_buffer_size))
        return RuleFinding{"text-unterminated", false,
                           element + format(": its formatter left no terminating zero in its %u-byte buffer",
                                            unsigned(bench::GaugeHost::text_buffer_size))};
    if (answer.text.size() > readout.char_count)
        return RuleFinding{"text-longer-than-char-count", false,
                           element + format(": its text %s is longer than its char_count %u",
                                            json_string(answer.text).c_str(), readout.char_count)};
    return std::nullopt;
}

} // namespace

std::optional<RuleFinding> check_frame(bench::GaugeHost &host, const CallbackAnswers &answers,
                                       bool warnings) {
    for (const ElementAnswer &answer : answers.elements) {
        std::optional<RuleFinding> found = check_answer(host, answer);
        if (found && (found->error || warnings))
            return found;
    }
    return std::nullopt;
}

} // namespace gaugebench
