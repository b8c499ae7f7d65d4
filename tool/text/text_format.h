// printf-style formatting into a std::string, for the reports' words.
#pragma once

#include <stdarg.h>
#include <stdint.h>

#include <string>

namespace gaugebench {

std::string format(const char *pattern, ...) __attribute__((format(gnu_printf, 1, 2)));
std::string format_list(const char *pattern, va_list args);

// "0x1A": a flag word as the reports write it.
std::string hex(uint32_t value);

} // namespace gaugebench
