#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

// The start scene's agreement: shown until the player accepts it, which
// the preferences remember under "1001"; from then on the scene goes
// straight to its health notice, which leads on to the main menu (the
// notice's own SceneLink). Declining ends the game.
class StartAgreement : public Component {
 public:
  static constexpr const char* accepted_key = "1001";

  Ref<Object> agreement_panel;
  Ref<Object> notice_panel;

  void on_create() override;
  void accept();
  void decline();
  bool is_accepted() const;

 private:
  void show_notice();
};

}  // namespace fm
