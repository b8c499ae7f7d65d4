// Guarded text buffers: three pages each, the buffer at the end of the
// middle one, which the rest of that page precedes, marked; the first and
// last pages without access.
#include "text_buffers.h"

#include "rules.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <vector>

namespace bench {

namespace {

constexpr size_t page = 4096;
constexpr size_t marked = page - TextBuffers::size;  // marked bytes before each buffer
constexpr uint8_t mark = 0xFD;

const uint8_t *marks() {
    static const auto all = [] {
        static uint8_t bytes[marked];
        memset(bytes, mark, marked);
        return bytes;
    }();
    return all;
}

// Every buffer's pages in the process (the first of its three), with the
// value its formatter was last given, so that a fault report can name both.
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
        if (address >= g.start && address - g.start < 3 * page)
            return &g;
    return nullptr;
}

} // namespace


char *TextBuffers::buffer(const void *readout) {
    auto found = pages_.find(readout);
    if (found != pages_.end())
        return found->second.buffer;
    auto *base = static_cast<uint8_t *>(VirtualAlloc(nullptr, 3 * page, MEM_COMMIT | MEM_RESERVE,
                                                     PAGE_NOACCESS));
    DWORD was = 0;
    if (!base || !VirtualProtect(base + page, page, PAGE_READWRITE, &was))
        return nullptr;
    char *buffer = reinterpret_cast<char *>(base + 2 * page - size);
    memset(base + page, mark, marked);
    guards().push_back({reinterpret_cast<uintptr_t>(base), 0.0});
    pages_[readout] = {base, buffer};
    return buffer;
}

void TextBuffers::formatting(const void *readout, double value) {
    auto found = pages_.find(readout);
    if (found == pages_.end())
        return;
    if (Guard *g = guard_at(reinterpret_cast<uintptr_t>(found->second.base)))
        g->value = value;
}

bool TextBuffers::start_intact(const void *readout) {
    auto found = pages_.find(readout);
    if (found == pages_.end())
        return true;
    uint8_t *start = found->second.base + page;
    if (memcmp(start, marks(), marked) == 0)
        return true;
    memset(start, mark, marked);
    return false;
}

void TextBuffers::clear() {
    for (auto &[readout, pages] : pages_) {
        const uintptr_t guard = reinterpret_cast<uintptr_t>(pages.base);
        std::erase_if(guards(), [guard](const Guard &g) { return g.start == guard; });
        VirtualFree(pages.base, 0, MEM_RELEASE);
    }
    pages_.clear();
}

std::string text_buffer_overrun(uintptr_t address) {
    const Guard *g = guard_at(address);
    if (!g)
        return "";
    // The buffer's first byte, and where the fault lies from it.
    const intptr_t at = intptr_t(address) - intptr_t(g->start + 2 * page - TextBuffers::size);
    char text[160];
    snprintf(text, sizeof text, ": the formatter %s %u-byte text buffer (at its byte %ld), given %s",
             at < 0 ? text_buffer_underrun_words : text_buffer_overrun_words,
             static_cast<unsigned>(TextBuffers::size), static_cast<long>(at), value_text(g->value).c_str());
    return text;
}

} // namespace bench
