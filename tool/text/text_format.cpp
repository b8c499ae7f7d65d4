/*
 * Builds strings from printf patterns by measuring the result first, then writing it into a string
 * of that size.
 */
#include "text_format.h"

#include <stdarg.h>
#include <stdio.h>

namespace gaugebench {

std::string format(const char *pattern, ...) {
    va_list args;
    va_start(args, pattern);
    std::string text = format_list(pattern, args);
    va_end(args);
    return text;
}

std::string format_list(const char *pattern, va_list args) {
    // The measuring call uses up args, so the writing call needs its own copy. An error or an
    // empty result gives "".
    va_list again;
    va_copy(again, args);
    const int size = vsnprintf(nullptr, 0, pattern, args);
    std::string text(size_t(size > 0 ? size : 0), '\0');
    if (size > 0)
        vsnprintf(text.data(), text.size() + 1, pattern, again);
    va_end(again);
    return text;
}

std::string hex(uint32_t value) { return format("0x%X", value); }

std::string address(const void *p) {
    return format("0x%08lX", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p)));
}

} // namespace gaugebench
