// Guarded text buffers: two pages each, the buffer at the end of the first,
// the second without access.
#include "text_buffers.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

namespace bench {

namespace {

constexpr size_t page = 4096;
constexpr size_t marked = 16;         // marked bytes before each buffer
constexpr uint8_t mark = 0xFD;

// Every guard page in the process, with the value its buffer's formatter
// was last given, so that a fault report can name both.
struct Guard {
    uintptr_t start;
    double value;
};
std::vector<Guard> &guards() {
    static std::vector<Guard> all;
    return all;
}

Guard *guard_at(uintptr_t address) {
    for (Guard &g : guards())
        if (address >= g.start && address - g.start < page)
            return &g;
    return nullptr;
}

} // namespace

std::string value_text(double value) {
    char text[40];
    for (int digits = 6; digits <= 17; ++digits) {
        snprintf(text, sizeof text, "%.*g", digits, value);
        if (strtod(text, nullptr) == value || value != value)
            break;
    }
    return text;
}

char *TextBuffers::buffer(const void *readout) {
    auto found = pages_.find(readout);
    if (found != pages_.end())
        return found->second.buffer;
    auto *base = static_cast<uint8_t *>(VirtualAlloc(nullptr, 2 * page, MEM_COMMIT | MEM_RESERVE,
                                                     PAGE_READWRITE));
    if (!base)
        return nullptr;
    DWORD was = 0;
    VirtualProtect(base + page, page, PAGE_NOACCESS, &was);
    char *buffer = reinterpret_cast<char *>(base + page - size);
    memset(buffer - marked, mark, marked);
    guards().push_back({reinterpret_cast<uintptr_t>(base + page), 0.0});
    pages_[readout] = {base, buffer};
    return buffer;
}

void TextBuffers::formatting(const void *readout, double value) {
    auto found = pages_.find(readout);
    if (found == pages_.end())
        return;
    if (Guard *g = guard_at(reinterpret_cast<uintptr_t>(found->second.base) + page))
        g->value = value;
}

bool TextBuffers::start_intact(const void *readout) {
    auto found = pages_.find(readout);
    if (found == pages_.end())
        return true;
    uint8_t *start = reinterpret_cast<uint8_t *>(found->second.buffer) - marked;
    bool intact = true;
    for (size_t i = 0; i < marked; ++i)
        intact = intact && start[i] == mark;
    memset(start, mark, marked);
    return intact;
}

void TextBuffers::clear() {
    for (auto &[readout, pages] : pages_) {
        const uintptr_t guard = reinterpret_cast<uintptr_t>(pages.base) + page;
        std::erase_if(guards(), [guard](const Guard &g) { return g.start == guard; });
        VirtualFree(pages.base, 0, MEM_RELEASE);
    }
    pages_.clear();
}

std::string text_buffer_overrun(uintptr_t address) {
    const Guard *g = guard_at(address);
    if (!g)
        return "";
    char text[160];
    snprintf(text, sizeof text,
             ": the formatter %s %u-byte text buffer (at its byte %lu), given %s",
             text_buffer_overrun_words, static_cast<unsigned>(TextBuffers::size),
             static_cast<unsigned long>(TextBuffers::size + (address - g->start)),
             value_text(g->value).c_str());
    return text;
}

} // namespace bench
