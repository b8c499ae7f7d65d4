#include "text_format.h"

#include <stdarg.h>
#include <stdio.h>

namespace gaugebench {

std::string format(const char *pattern, ...) {
    va_list args;
    va_start(args, pattern);
    const int size = vsnprintf(nullptr, 0, pattern, args);
    va_end(args);
    std::string text(size_t(size > 0 ? size : 0), '\0');
    va_start(args, pattern);
    vsnprintf(text.data(), text.size() + 1, pattern, args);
    va_end(args);
    return text;
}

std::string hex(uint32_t value) { return format("0x%X", value); }

} // namespace gaugebench
