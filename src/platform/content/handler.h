#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "platform/content/field_codec.h"
#include "platform/core/ref.h"

namespace fm {

class Object;

// An operation named in content, such as what a button does when clicked:
// the target object, the registered name of one of its component types, the
// operation's registered name and an optional argument.
struct Handler {
  Ref<Object> target;
  std::string component;
  std::string operation;
  nlohmann::json argument;

  // Calls the operation on the target's first component of that type. A
  // target that has gone is skipped (false), as is a target without such a
  // component, which is logged.
  bool invoke() const;
};

// {"object": "Canvas/Menu", "component": "Main_Menu", "operation": "on_play",
//  "argument": 2}. The component type and operation must be registered; the
// object must carry such a component once the file is loaded.
template <>
struct FieldCodec<Handler> {
  static void read(const nlohmann::json& value, Handler& out, LoadContext& context);
  static nlohmann::json write(const Handler& in);
};

}  // namespace fm
