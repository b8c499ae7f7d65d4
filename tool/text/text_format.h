// printf-style formatting into a std::string, for the reports' words.
#pragma once

#include <stdint.h>

#include <string>

namespace gaugebench {

std::string format(const char *pattern, ...) __attribute__((format(gnu_printf, 1, 2)));

// "0x1A": a flag word as the reports write it.
std::string hex(uint32_t value);

} // namespace gaugebench
