// printf-style formatting into a std::string, for the reports' words.
#pragma once

#include <stdarg.h>
#include <stdint.h>

#include <string>

namespace gaugebench {

std::string format(const char *pattern, ...) __attribute__((format(gnu_printf, 1, 2)));
std::string format_list(const char *pattern, va_list args);

// "0x1A": an id or a flag word as the reports write it.
std::string hex(uint32_t value);
// "0x1000ABCD": an address, always eight digits, as the reports write it.
std::string address(const void *p);

} // namespace gaugebench
