// Number formats the interface shows, independent of the machine's locale.
#pragma once

#include <string>

namespace fs {

// "n0": rounded to a whole number (halves away from zero), thousands separated by ',' ("-1,234,568").
std::string FormatN0(double value);

}  // namespace fs
