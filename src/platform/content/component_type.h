#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"

namespace fm {

class LoadContext;

// A field that content files may set and the inspector may show.
struct FieldInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
  std::function<nlohmann::json(const Component&)> write;
};

// An operation that content may name, for instance as a button's handler.
// The argument is null when the content gives none.
struct OperationInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&)> call;
  // Whether `call` can take this argument; checked when content is loaded.
  std::function<bool(const nlohmann::json&)> accepts;
};

// Everything the engine knows about one component type: which hooks it
// overrides, how to make and copy one, and (once registered) its name,
// fields and operations. One per C++ type, made on first use.
class ComponentType {
 public:
  std::string name;  // the registered name; the C++ type name until then
  const std::type_info* info = nullptr;
  uint16_t kind = no_kind;  // a small number of its own, for is_kind_of
  static constexpr uint16_t no_kind = 0xffff;
  uint32_t hooks = 0;
  bool registered = false;
  const ComponentType* base = nullptr;               // fields and operations are inherited
  std::function<std::unique_ptr<Component>()> make;  // empty if not default-constructible
  std::function<std::unique_ptr<Component>(const Component&)> copy;
  std::function<bool(const Component&)> matches;  // is the component this type or a subclass?
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  // What is wrong with a component as content made it, or "" when it is
  // sound; asked once the whole file is loaded, so that its children and
  // references exist. A base's check applies to subclasses without one.
  std::function<std::string(const Component&)> check;

  const FieldInfo* field(std::string_view field_name) const;
  const OperationInfo* operation(std::string_view operation_name) const;
  // This type's check, else the nearest base's; empty if none has one.
  const std::function<std::string(const Component&)>* find_check() const;
  // Own fields after the base's, in registration order.
  std::vector<const FieldInfo*> all_fields() const;
};

// Registered component types by name, for the content loader and inspector.
class ComponentRegistry {
 public:
  static ComponentRegistry& instance();
  const ComponentType* find(std::string_view name) const;
  void add(ComponentType& type);
  std::vector<std::string> names() const;

 private:
  std::map<std::string, ComponentType*, std::less<>> by_name_;
};

// A number for each component type, from 0 on, as the types are first used.
uint16_t next_component_kind();

template <class T>
ComponentType& component_type() {
  static_assert(std::is_base_of_v<Component, T>);
  static ComponentType& type = []() -> ComponentType& {
    static ComponentType made;
    made.name = typeid(T).name();
    made.info = &typeid(T);
    made.kind = next_component_kind();
    made.hooks = hooks_of<T>();
    if constexpr (std::is_default_constructible_v<T>) {
      made.make = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
    if constexpr (std::is_copy_constructible_v<T>) {
      made.copy = [](const Component& c) {
        return std::unique_ptr<Component>(std::make_unique<T>(static_cast<const T&>(c)));
      };
    }
    made.matches = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    return made;
  }();
  return type;
}

// Whether `c` is a T or a subclass of one, as dynamic_cast tells, but
// asked of the runtime once for each pair of types: the game asks this of
// every component of every object a sense meets, and most answers are no.
template <class T>
bool is_kind_of(const Component& c) {
  constexpr uint16_t known_kinds = 1024;
  static std::atomic<uint8_t> known[known_kinds];  // 0 not yet asked, 1 yes, 2 no
  const uint16_t kind = c.kind();
  if (kind >= known_kinds) return dynamic_cast<const T*>(&c) != nullptr;
  uint8_t answer = known[kind].load(std::memory_order_relaxed);
  if (answer == 0) {
    answer = dynamic_cast<const T*>(&c) != nullptr ? 1 : 2;
    known[kind].store(answer, std::memory_order_relaxed);
  }
  return answer == 1;
}

}  // namespace fm
