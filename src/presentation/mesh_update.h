#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class ModelRenderer;
class Object;

// A mesh drawn only while the player is within `shown_distance` of it.
class mesh_update : public Component {
 public:
  static constexpr float shown_distance = 6.0f;
  Ref<Object> player;
  Ref<ModelRenderer> renderer;

  void on_create() override;
  void tick() override;
};

}  // namespace fm
