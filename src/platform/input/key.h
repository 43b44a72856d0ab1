#pragma once

namespace fm {

// Physical keys, by their place on the keyboard (USB usage numbers, which
// are also SDL's scancodes), so W/A/S/D stay where they are on any layout.
enum class Key : int {
  a = 4, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
  num1 = 30, num2, num3, num4, num5, num6, num7, num8, num9, num0,
  enter = 40, escape = 41, backspace = 42, tab = 43, space = 44,
  f1 = 58, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
  home = 74, end = 77,
  right = 79, left = 80, down = 81, up = 82,
  keypad1 = 89, keypad2, keypad3, keypad4, keypad5, keypad6, keypad7, keypad8, keypad9, keypad0,
  left_ctrl = 224, left_shift = 225, left_alt = 226,
};

}  // namespace fm
