#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Grabable_Object;
class Image;
class Text;

// Describes the object the player holds or has just grabbed.
class Grabbable_Panel : public Component {
 public:
  Ref<Image> img;
  Ref<Text> txt;

  void show_object_info(Grabable_Object* grabbale_obj);
};

}  // namespace fm
