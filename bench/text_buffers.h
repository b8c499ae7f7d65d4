// The text buffers the bench hands readouts' formatters, placed as a page
// heap places an allocation: each buffer ends where a page without access
// begins, so a formatter that writes past its end faults at the writing
// instruction, inside its own call. A few marked bytes lie before each
// buffer's start; the bench checks them after each call.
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

// A value as the reports write it: the fewest digits that read back as it.
std::string value_text(double value);

// For an access violation at `address`: ": the formatter wrote past the end
// of its 64-byte text buffer, given 400" when it lies in the page after a
// buffer of the bench's, else empty.
std::string text_buffer_overrun(uintptr_t address);
// The words that mark such a report.
inline constexpr char text_buffer_overrun_words[] = "wrote past the end of its";

} // namespace bench
