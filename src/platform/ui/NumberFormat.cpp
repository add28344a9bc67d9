#include "platform/ui/NumberFormat.h"

#include <cmath>
#include <cstdio>

namespace fs {

std::string FormatN0(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "∞" : "-∞";
  double r = std::round(value);  // halves away from zero
  bool negative = r < 0;
  char digits[400];
  std::snprintf(digits, sizeof digits, "%.0f", std::fabs(r));
  std::string d = digits, out;
  size_t n = d.size();
  for (size_t i = 0; i < n; ++i) {
    out += d[i];
    size_t left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return negative && out != "0" ? "-" + out : out;
}

}  // namespace fs
