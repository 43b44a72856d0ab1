#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/content/field_rule.h"
#include "platform/content/json_excerpt.h"
#include "platform/content/load_context.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace fm {

// How a field type is read from content and written back for the
// inspector. A field of a type without a codec does not compile.
template <class T, class Enable = void>
struct FieldCodec {
  static_assert(sizeof(T) == 0, "this field type has no content codec");
};

namespace codec_detail {
inline void expect(bool ok, LoadContext& context, std::string_view wanted, const nlohmann::json& value) {
  if (!ok) context.fail("expected " + std::string(wanted) + ", found " + json_excerpt(value));
}

// A whole number that fits `Number`, whether the file wrote it as a
// signed, an unsigned or a floating-point number.
template <class Number>
bool read_whole_number(const nlohmann::json& value, Number& out) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<uint64_t>();
    if (!std::in_range<Number>(number)) return false;
    out = static_cast<Number>(number);
    return true;
  }
  if (value.is_number_integer()) {
    const auto number = value.get<int64_t>();
    if (!std::in_range<Number>(number)) return false;
    out = static_cast<Number>(number);
    return true;
  }
  const double number = value.get<double>();
  // [lowest, 2^digits): both ends are exact in a double.
  const double low = static_cast<double>(std::numeric_limits<Number>::lowest());
  const double past_high = std::ldexp(1.0, std::numeric_limits<Number>::digits);
  if (!(number >= low && number < past_high)) return false;
  out = static_cast<Number>(number);
  return true;
}

template <class Number>
std::string whole_number_range() {
  return "a whole number from " + std::to_string(std::numeric_limits<Number>::lowest()) + " to " +
         std::to_string(std::numeric_limits<Number>::max());
}

// A finite number that `T` can hold.
template <class T>
void read_real(const nlohmann::json& value, T& out, LoadContext& context) {
  expect(value.is_number(), context, "a number", value);
  const double number = value.get<double>();
  const bool fits = std::isfinite(number) && std::abs(number) <= static_cast<double>(std::numeric_limits<T>::max());
  expect(fits, context, std::is_same_v<T, float> ? "a number within float range (about 3.4e38)" : "a finite number",
         value);
  out = static_cast<T>(number);
}

template <class V>
void read_numbers(const nlohmann::json& value, V& out, LoadContext& context, std::string_view wanted) {
  constexpr int n = V::length();
  bool ok = value.is_array() && value.size() == static_cast<size_t>(n);
  for (int i = 0; ok && i < n; ++i) ok = value[static_cast<size_t>(i)].is_number();
  expect(ok, context, wanted, value);
  for (int i = 0; i < n; ++i) {
    auto place = context.at(static_cast<size_t>(i));
    read_real(value[static_cast<size_t>(i)], out[i], context);
  }
}

template <class V>
nlohmann::json write_numbers(const V& in) {
  nlohmann::json out = nlohmann::json::array();
  for (int i = 0; i < V::length(); ++i) out.push_back(in[i]);
  return out;
}
}  // namespace codec_detail

template <>
struct FieldCodec<bool> {
  static void read(const nlohmann::json& value, bool& out, LoadContext& context) {
    codec_detail::expect(value.is_boolean(), context, "true or false", value);
    out = value.get<bool>();
  }
  static nlohmann::json write(const bool& in) { return in; }
};

// Integers and enumerations: a whole number that fits.
template <class T>
struct FieldCodec<T, std::enable_if_t<(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>>> {
  using Number = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
  static void read(const nlohmann::json& value, T& out, LoadContext& context) {
    const bool whole = value.is_number_integer() ||
                       (value.is_number_float() && std::floor(value.get<double>()) == value.get<double>());
    codec_detail::expect(whole, context, "a whole number", value);
    Number number{};
    codec_detail::expect(codec_detail::read_whole_number(value, number), context,
                         codec_detail::whole_number_range<Number>(), value);
    out = static_cast<T>(number);
  }
  static nlohmann::json write(const T& in) { return static_cast<Number>(in); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void read(const nlohmann::json& value, T& out, LoadContext& context) {
    codec_detail::read_real(value, out, context);
  }
  static nlohmann::json write(const T& in) { return in; }
};

template <>
struct FieldCodec<std::string> {
  static void read(const nlohmann::json& value, std::string& out, LoadContext& context) {
    codec_detail::expect(value.is_string(), context, "a string", value);
    out = value.get<std::string>();
  }
  static nlohmann::json write(const std::string& in) { return in; }
};

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static void read(const nlohmann::json& value, V& out, LoadContext& context) {
    codec_detail::read_numbers(value, out, context, "an array of " + std::to_string(N) + " numbers");
  }
  static nlohmann::json write(const V& in) { return codec_detail::write_numbers(in); }
};

// Rotations: [x, y, z] Euler degrees, or [x, y, z, w] as a quaternion.
template <>
struct FieldCodec<glm::quat> {
  static void read(const nlohmann::json& value, glm::quat& out, LoadContext& context) {
    if (value.is_array() && value.size() == 3) {
      glm::vec3 degrees;
      codec_detail::read_numbers(value, degrees, context, "Euler degrees [x, y, z]");
      out = euler_degrees(degrees);
      return;
    }
    glm::vec4 q;
    codec_detail::read_numbers(value, q, context, "Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
    // Scaled down first, so that the length of a huge one stays finite.
    const float largest = std::max(std::max(std::abs(q.x), std::abs(q.y)), std::max(std::abs(q.z), std::abs(q.w)));
    codec_detail::expect(largest > 0.0f, context, "a quaternion that is not zero", value);
    q /= largest;
    out = glm::normalize(glm::quat(q.w, q.x, q.y, q.z));
  }
  static nlohmann::json write(const glm::quat& in) { return codec_detail::write_numbers(to_euler_degrees(in)); }
};

// The list is sized before its elements are read, so references inside it
// that are resolved later keep pointing at their element.
template <class T>
struct FieldCodec<std::vector<T>> {
  static void read(const nlohmann::json& value, std::vector<T>& out, LoadContext& context) {
    codec_detail::expect(value.is_array(), context, "an array", value);
    out.assign(value.size(), T{});
    for (size_t i = 0; i < value.size(); ++i) {
      auto place = context.at(i);
      FieldCodec<T>::read(value[i], out[i], context);
    }
  }
  static nlohmann::json write(const std::vector<T>& in) {
    nlohmann::json out = nlohmann::json::array();
    for (const T& element : in) out.push_back(FieldCodec<T>::write(element));
    return out;
  }
};

// References: an object path ("Colony/Entrance"), {"template": "worker"}
// for a stored template, or null. A reference to a component type takes
// the first such component of the object found.
template <class T>
struct FieldCodec<Ref<T>> {
  static void read(const nlohmann::json& value, Ref<T>& out, LoadContext& context) {
    if (value.is_null()) {
      out.reset();
      return;
    }
    if (value.is_object() && value.size() == 1 && value.contains("template") && value["template"].is_string()) {
      assign(out, context.template_object(value["template"].get<std::string>()), context);
      return;
    }
    codec_detail::expect(value.is_string(), context, "an object path, {\"template\": name} or null", value);
    std::string path = value.get<std::string>();
    context.defer([&out, path](LoadContext& later) {
      Object* found = later.resolve_path(path);
      if (!found) later.fail("no object at path '" + path + "'");
      assign(out, *found, later);
    });
  }
  static nlohmann::json write(const Ref<T>& in) {
    if (!in) return nullptr;
    if constexpr (std::is_same_v<T, Object>) {
      return in->path();
    } else {
      return in->object().path();
    }
  }

 private:
  static void assign(Ref<T>& out, Object& object, LoadContext& context) {
    if constexpr (std::is_same_v<T, Object>) {
      out = Ref<T>(&object);
    } else {
      T* component = object.get_component<T>();
      if (!component) context.fail("object '" + object.path() + "' has no component of the referenced type");
      out = Ref<T>(component);
    }
  }
};

namespace codec_detail {
template <class T>
struct is_list : std::false_type {};
template <class T>
struct is_list<std::vector<T>> : std::true_type {};

// Checks a read value against its field's rule; `source` is what the file
// wrote, quoted in the message.
template <class T>
void check_rule(const T& value, const FieldRule& rule, const nlohmann::json& source, LoadContext& context) {
  if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
    expect(rule.allows(static_cast<double>(value)), context, rule.describe_numbers(), source);
  } else if constexpr (std::is_same_v<T, std::string>) {
    expect(rule.allows(value), context, rule.describe_names(), source);
  } else if constexpr (is_list<T>::value) {
    for (size_t i = 0; i < value.size(); ++i) {
      auto place = context.at(i);
      check_rule(value[i], rule, source[i], context);
    }
  } else {
    static_assert(T::length() > 0, "a rule applies to numbers, vectors, names and lists of them");
    for (int i = 0; i < T::length(); ++i) {
      auto place = context.at(static_cast<size_t>(i));
      check_rule(value[i], rule, source[static_cast<size_t>(i)], context);
    }
  }
}
}  // namespace codec_detail

}  // namespace fm
