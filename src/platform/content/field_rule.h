#pragma once
#include <array>
#include <limits>
#include <span>
#include <string>
#include <string_view>

namespace fm {

// What values a content field accepts beyond its type: a range for every
// number in it (vectors and lists check each element), or the names a
// string may take. Declared with the field:
//
//   type.field("radius", &SphereCollider::radius, at_least(0.0))
//       .field("model", &ModelRenderer::model, one_of(model_names));
struct FieldRule {
  double low = -std::numeric_limits<double>::infinity();
  double high = std::numeric_limits<double>::infinity();
  std::span<const std::string_view> names;  // empty: any string

  bool allows(double number) const { return number >= low && number <= high; }
  bool allows(std::string_view name) const;
  // "a number from 0 to 100", "one of 'a', 'b'": for messages.
  std::string describe_numbers() const;
  std::string describe_names() const;
};

inline FieldRule in_range(double low, double high) { return FieldRule{low, high, {}}; }
inline FieldRule at_least(double low) { return FieldRule{low, std::numeric_limits<double>::infinity(), {}}; }
template <size_t N>
FieldRule one_of(const std::array<std::string_view, N>& names) {
  FieldRule rule;
  rule.names = names;
  return rule;
}

}  // namespace fm
