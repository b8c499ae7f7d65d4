// The text buffers the bench hands readouts' formatters, placed as a page
// heap places an allocation: each buffer ends where a page without access
// begins, so a formatter that writes past its end faults at the writing
// instruction, inside its own call. The rest of the buffer's page lies before
// its start, marked, and the bench checks it after each call; a page without
// access lies before that.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <map>
#include <string>

namespace bench {

class TextBuffers {
public:
    static constexpr size_t size = 64;  // each buffer's bytes

    TextBuffers() = default;
    ~TextBuffers() { clear(); }
    TextBuffers(const TextBuffers &) = delete;
    TextBuffers &operator=(const TextBuffers &) = delete;

    // The buffer of one readout, made zero-filled at its first use; it keeps
    // its address until clear().
    char *buffer(const void *readout);
    // Notes the value the next call of the readout's formatter is given.
    void formatting(const void *readout, double value);
    // True if the marked bytes before the buffer's start are as they were
    // made; they are marked again either way.
    bool start_intact(const void *readout);
    void clear();

private:
    struct Pages {
        uint8_t *base;
        char *buffer;
    };
    std::map<const void *, Pages> pages_;
};

// For an access violation at `address`: ": the formatter wrote past the end
// of its 64-byte text buffer (at its byte 64), given 400" when it lies in the
// page after a buffer of the bench's ("wrote before the start of its", at a
// negative byte, in the page before), else empty.
std::string text_buffer_overrun(uintptr_t address);
// The words that mark such a report, past the end or before the start.
inline constexpr char text_buffer_overrun_words[] = "wrote past the end of its";
inline constexpr char text_buffer_underrun_words[] = "wrote before the start of its";

} // namespace bench
