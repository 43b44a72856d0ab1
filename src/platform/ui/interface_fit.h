#pragma once
#include <glm/vec2.hpp>
#include <vector>

namespace fm {

class Canvas;
class Widget;

// Grows each canvas's layout by the player's interface size, as far as
// its screen lets every control a finger could reach stay whole on the
// screen and apart from the others: a large size on a small window gives
// what room there is rather than controls cut off or lying on each other.
// Sizes below 1 are taken as they are; the layout only shrinks.
class InterfaceFit {
 public:
  // `shown`: the shown widgets in drawing order; `requested`: UiScale.
  static void fit(const std::vector<Widget*>& shown, glm::vec2 screen, float requested);
  // The controls of `canvas` a press could reach: shown, pressable, not
  // under a later one, not a blanket that only stops presses, in their
  // list's window.
  static std::vector<Widget*> reachable_controls(const std::vector<Widget*>& shown, const Canvas& canvas);
  // Whether every one lies on the screen and none overlaps another.
  static bool lie_apart(const std::vector<Widget*>& controls, glm::vec2 screen);
};

}  // namespace fm
