#include "platform/content/field_rule.h"

#include <cmath>
#include <sstream>

namespace fm {

namespace {
std::string number_text(double number) {
  std::ostringstream out;
  out << number;
  return out.str();
}
}  // namespace

bool FieldRule::allows(std::string_view name) const {
  if (names.empty()) return true;
  for (std::string_view allowed : names) {
    if (allowed == name) return true;
  }
  return false;
}

std::string FieldRule::describe_numbers() const {
  if (std::isinf(high)) return "a number of at least " + number_text(low);
  if (std::isinf(low)) return "a number of at most " + number_text(high);
  return "a number from " + number_text(low) + " to " + number_text(high);
}

std::string FieldRule::describe_names() const {
  std::string out = "one of";
  for (size_t i = 0; i < names.size(); ++i) out += std::string(i ? ", '" : " '") + std::string(names[i]) + "'";
  return out;
}

}  // namespace fm
