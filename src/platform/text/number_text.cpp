#include "platform/text/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace fm {

std::string number_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[32];
  // %G trims trailing zeros and switches to an exponent only beyond 7
  // digits of magnitude; the C locale keeps the point a point.
  std::snprintf(buffer, sizeof buffer, "%.7G", value);
  if (std::strcmp(buffer, "-0") == 0) return std::string("0");
  return std::string(buffer);
}

}  // namespace fm
