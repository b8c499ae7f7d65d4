// The one way the program writes a number as text for a reader to read back:
// reports, scripts and JSON.
#pragma once

#include <string>

namespace gaugebench {

// The fewest digits that read back as the very same double, without an
// exponent where plain digits are as short: "45", "0.1", "1e+20",
// "0.30000000000000004"; "nan", "inf" and "-inf" for the others.
std::string number_text(double value);

} // namespace gaugebench
