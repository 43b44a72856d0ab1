#include "platform/content/component_type.h"

#include "platform/core/log.h"

namespace fm {

uint16_t next_component_kind() {
  static std::atomic<uint16_t> next{0};
  const uint16_t kind = next.fetch_add(1, std::memory_order_relaxed);
  return kind < ComponentType::no_kind ? kind : ComponentType::no_kind;
}

const FieldInfo* ComponentType::field(std::string_view field_name) const {
  for (const ComponentType* t = this; t; t = t->base) {
    for (const FieldInfo& f : t->fields) {
      if (f.name == field_name) return &f;
    }
  }
  return nullptr;
}

const std::function<std::string(const Component&)>* ComponentType::find_check() const {
  for (const ComponentType* t = this; t; t = t->base) {
    if (t->check) return &t->check;
  }
  return nullptr;
}

const OperationInfo* ComponentType::operation(std::string_view operation_name) const {
  for (const ComponentType* t = this; t; t = t->base) {
    for (const OperationInfo& o : t->operations) {
      if (o.name == operation_name) return &o;
    }
  }
  return nullptr;
}

std::vector<const FieldInfo*> ComponentType::all_fields() const {
  std::vector<const FieldInfo*> result;
  if (base) result = base->all_fields();
  for (const FieldInfo& f : fields) result.push_back(&f);
  return result;
}

ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry registry;
  return registry;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
  auto found = by_name_.find(name);
  return found == by_name_.end() ? nullptr : found->second;
}

void ComponentRegistry::add(ComponentType& type) {
  auto [it, inserted] = by_name_.emplace(type.name, &type);
  if (!inserted && it->second != &type) {
    log_error("component type '", type.name, "' is registered twice; keeping the first");
  }
}

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> result;
  for (const auto& [name, type] : by_name_) result.push_back(name);
  return result;
}

}  // namespace fm
