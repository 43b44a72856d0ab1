#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <vector>

namespace fm {

class Text;
class Widget;

// The pixels a text's letters take as drawn (its rectangle may be wider).
using TextExtent = std::function<glm::vec2(const Text&)>;

// Grows the interface by the player's interface size, as far as the
// screen lets every control a finger could reach stay whole on it and
// apart from the others and from the bars, texts and panels at the
// screen's edges: a large size on a small window gives what room there is
// rather than controls cut off or lying on each other. Every shown canvas
// takes the same factor. Sizes below 1 are taken as they are; the layout
// only shrinks.
class InterfaceFit {
 public:
  // `shown`: the shown widgets in drawing order; `requested`: UiScale;
  // `extent`: where set, texts count by their letters, not their rectangle.
  static void fit(const std::vector<Widget*>& shown, glm::vec2 screen, float requested, const TextExtent& extent);
  // The controls a press could reach: shown, pressable, not under a later
  // one, not a blanket that only stops presses, in their list's window,
  // and not under a layer that dims the screen (a backdrop over it all).
  static std::vector<Widget*> reachable_controls(const std::vector<Widget*>& shown, glm::vec2 screen);
};

}  // namespace fm
