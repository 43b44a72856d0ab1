#pragma once
#include "platform/core/component.h"

namespace fm {

// The settings' choice of the interface's language: fills the drop-down on
// its object with the languages the game ships, each named in its own
// language, and switches to the one the player picks, at once and for
// the next start too.
class LanguageChoice : public Component {
 public:
  void on_create() override;
};

}  // namespace fm
