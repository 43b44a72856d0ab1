#include "platform/content/handler.h"

#include "platform/content/component_type.h"
#include "platform/content/json_excerpt.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace fm {

bool Handler::invoke() const {
  Object* object = target.get();
  if (!object) return false;
  const ComponentType* type = ComponentRegistry::instance().find(component);
  const OperationInfo* info = type ? type->operation(operation) : nullptr;
  Component* found = type ? object->find_component(*type) : nullptr;
  if (!info || !found) {
    log_warning("handler: '", object->path(), "' has no ", component, ".", operation);
    return false;
  }
  info->call(*found, argument);
  return true;
}

void FieldCodec<Handler>::read(const nlohmann::json& value, Handler& out, LoadContext& context) {
  codec_detail::expect(value.is_object(), context, "{\"object\", \"component\", \"operation\"}", value);
  for (const auto& [key, item] : value.items()) {
    if (key != "object" && key != "component" && key != "operation" && key != "argument") {
      auto place = context.at(key);
      context.fail("a handler has no key '" + key + "'");
    }
  }
  const auto text = [&](const char* key) {
    auto place = context.at(key);
    const nlohmann::json& item = value.contains(key) ? value[key] : nlohmann::json();
    codec_detail::expect(item.is_string(), context, "a string", item);
    return item.get<std::string>();
  };
  out.component = text("component");
  out.operation = text("operation");
  out.argument = value.contains("argument") ? value["argument"] : nlohmann::json();

  const ComponentType* type = ComponentRegistry::instance().find(out.component);
  if (!type) {
    auto place = context.at("component");
    context.fail("no component type named '" + out.component + "'");
  }
  const OperationInfo* operation = type->operation(out.operation);
  if (!operation) {
    auto place = context.at("operation");
    context.fail("'" + out.component + "' has no operation '" + out.operation + "'");
  }
  if (!operation->accepts(out.argument)) {
    auto place = context.at("argument");
    context.fail("'" + out.component + "." + out.operation + "' cannot take the argument " +
                 json_excerpt(out.argument));
  }
  auto place = context.at("object");
  const std::string path = text("object");
  context.defer([&out, path, type](LoadContext& later) {
    Object* found = later.resolve_path(path);
    if (!found) later.fail("no object at path '" + path + "'");
    if (!found->find_component(*type)) later.fail("object '" + path + "' has no component '" + type->name + "'");
    out.target = Ref<Object>(found);
  });
}

nlohmann::json FieldCodec<Handler>::write(const Handler& in) {
  nlohmann::json out = {{"component", in.component}, {"operation", in.operation}};
  out["object"] = in.target ? nlohmann::json(in.target->path()) : nlohmann::json();
  if (!in.argument.is_null()) out["argument"] = in.argument;
  return out;
}

}  // namespace fm
