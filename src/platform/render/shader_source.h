#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace fm::shaders {

namespace detail {
// The pieces' characters one after another, kept for the program's whole
// life so that a string_view may point at them.
template <const std::string_view&... pieces>
struct Joined {
  static constexpr std::size_t size = (pieces.size() + ...);
  static constexpr std::array<char, size> chars = [] {
    std::array<char, size> out{};
    auto at = out.begin();
    ((at = std::copy(pieces.begin(), pieces.end(), at)), ...);
    return out;
  }();
};
}  // namespace detail

// A shader source put together from pieces at compile time, so that a
// snippet several shaders share is written once.
template <const std::string_view&... pieces>
inline constexpr std::string_view joined{detail::Joined<pieces...>::chars.data(), detail::Joined<pieces...>::size};

}  // namespace fm::shaders
