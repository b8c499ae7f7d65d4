// The one way the program writes a number as text for a reader to read back:
// reports, scripts and JSON.
#pragma once

#include <string>

namespace gaugebench {

// The fewest significant digits that read back as the very same double, as
// %g writes them with six digits or more: "45", "100", "0.1", "1e+20",
// "0.30000000000000004"; below the normal range with fewer ("5e-324");
// "nan", "inf" and "-inf" for the others.
std::string number_text(double value);

} // namespace gaugebench
