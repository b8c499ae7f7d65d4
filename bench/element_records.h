// Which element records the bench reads whole, and how many bytes of each.
// The bench reads three kinds: static images (0), readouts (2) and lamps (4).
// An element of another kind is read by its ElementHeader alone: the header
// is checked and its children walked, but the rest of its record, whose
// layout the bench does not know, is neither read nor judged.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace bench {

// True for the kinds whose whole record the bench reads.
bool element_kind_read(uint32_t kind);
// The bytes of an element's record the bench reads and checks lie in the
// module: the whole record of a kind it reads, the 60-byte header of another.
size_t element_record_size(uint32_t kind);
// "0, 2 and 4": the kinds it reads, as the reports list them.
std::string element_kinds_read_words();

} // namespace bench
