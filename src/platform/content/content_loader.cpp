#include "platform/content/content_loader.h"

#include <array>
#include <functional>

#include "platform/content/component_type.h"
#include "platform/content/content_error.h"
#include "platform/content/field_codec.h"
#include "platform/content/json_excerpt.h"
#include "platform/content/json_parse.h"
#include "platform/content/load_context.h"
#include "platform/content/template_library.h"
#include "platform/core/layers.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/storage/file_reading.h"

namespace fm {

namespace {

using nlohmann::json;

constexpr std::array<std::string_view, 11> object_keys = {"name",       "tag",      "layer",    "active",
                                                          "survives",   "position", "rotation", "scale",
                                                          "components", "children", "template"};

// Keys that start with "//" are notes for whoever edits the file.
bool is_note(std::string_view key) { return key.starts_with("//"); }

bool is_object_key(std::string_view key) {
  for (std::string_view k : object_keys) {
    if (k == key) return true;
  }
  return false;
}

// How far from the world's origin content may place an object, in metres
// along each axis; the world is a few kilometres across.
constexpr double max_placement = 1.0e6;
// How far content may scale an object along each axis.
constexpr double max_scale = 1.0e4;

// Builds one file's objects. `make` creates a plain object, in the scene or
// in the template library; `on_root` learns every root as soon as it exists,
// so that a failure can take it away again.
class ObjectBuilder {
 public:
  using Make = std::function<Object&(std::string, Object*)>;
  ObjectBuilder(LoadContext& context, Make make) : context_(context), make_(std::move(make)) {}

  // `unnamed` names the object when the entry gives no name. Content
  // nests no deeper than max_json_depth, which bounds the recursion.
  Object& build(const json& entry, Object* parent, const std::function<void(Object&)>& on_root,
                const std::string& unnamed = "Object") {
    if (!entry.is_object()) context_.fail("expected an object, found " + json_excerpt(entry));
    check_keys(entry);
    Object& made = make_base(entry, parent, unnamed);
    if (!parent) on_root(made);
    apply_identity(entry, made, parent);
    apply_placement(entry, made);
    apply_components(entry, made);
    apply_children(entry, made);
    if (entry.contains("active")) {
      auto place = context_.at("active");
      bool active = true;
      FieldCodec<bool>::read(entry["active"], active, context_);
      made.set_active(active);
    }
    return made;
  }

 private:
  void check_keys(const json& entry) {
    for (const auto& [key, value] : entry.items()) {
      if (is_object_key(key) || is_note(key)) continue;
      auto place = context_.at(key);
      context_.fail("an object has no key '" + key + "'");
    }
  }

  std::string text(const json& entry, const char* key, std::string fallback) {
    if (!entry.contains(key)) return fallback;
    auto place = context_.at(key);
    std::string value;
    FieldCodec<std::string>::read(entry[key], value, context_);
    return value;
  }

  Object& make_base(const json& entry, Object* parent, const std::string& unnamed) {
    if (!entry.contains("template")) return make_(text(entry, "name", unnamed), parent);
    auto place = context_.at("template");
    if (!context_.scene()) context_.fail("a template cannot copy another; refer to it with {\"template\": name}");
    const std::string name = text(entry, "template", "");
    return context_.scene()->instantiate(context_.template_object(name), parent);
  }

  void apply_identity(const json& entry, Object& made, Object* parent) {
    if (entry.contains("template") && entry.contains("name")) made.name = text(entry, "name", made.name);
    made.tag = text(entry, "tag", made.tag);
    if (entry.contains("layer")) {
      auto place = context_.at("layer");
      const json& value = entry["layer"];
      int layer = value.is_string() ? layer_from_name(value.get<std::string>()) : -1;
      if (value.is_number_integer() && !codec_detail::read_whole_number(value, layer)) layer = -1;
      if (layer < 0 || layer >= layers::count) {
        context_.fail("expected a layer number 0..31 or name, found " + json_excerpt(value));
      }
      made.set_layer(layer);
    }
    if (entry.contains("survives")) {
      auto place = context_.at("survives");
      if (parent) context_.fail("only root objects can survive a scene change");
      bool survives = false;
      FieldCodec<bool>::read(entry["survives"], survives, context_);
      made.set_survives_scene_change(survives);
    }
  }

  void apply_placement(const json& entry, Object& made) {
    if (entry.contains("position")) {
      auto place = context_.at("position");
      glm::vec3 position;
      FieldCodec<glm::vec3>::read(entry["position"], position, context_);
      codec_detail::check_rule(position, in_range(-max_placement, max_placement), entry["position"], context_);
      made.set_local_position(position);
    }
    if (entry.contains("rotation")) {
      auto place = context_.at("rotation");
      glm::quat rotation;
      FieldCodec<glm::quat>::read(entry["rotation"], rotation, context_);
      made.set_local_rotation(rotation);
    }
    if (entry.contains("scale")) {
      auto place = context_.at("scale");
      const json& value = entry["scale"];
      glm::vec3 scale(1.0f);
      if (value.is_number()) {
        FieldCodec<float>::read(value, scale.x, context_);
        scale = glm::vec3(scale.x);
        codec_detail::check_rule(scale.x, in_range(-max_scale, max_scale), value, context_);
      } else {
        FieldCodec<glm::vec3>::read(value, scale, context_);
        codec_detail::check_rule(scale, in_range(-max_scale, max_scale), value, context_);
      }
      made.set_local_scale(scale);
    }
  }

  void apply_components(const json& entry, Object& made) {
    if (!entry.contains("components")) return;
    auto place = context_.at("components");
    const json& list = entry["components"];
    if (!list.is_array()) context_.fail("expected an array of components, found " + json_excerpt(list));
    for (size_t i = 0; i < list.size(); ++i) {
      auto item = context_.at(i);
      apply_component(list[i], made);
    }
  }

  // On a template copy an entry sets fields of the component the copy
  // already has; otherwise it adds a new component.
  void apply_component(const json& entry, Object& made) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      context_.fail("expected {\"type\": name, fields...}, found " + json_excerpt(entry));
    }
    const std::string type_name = entry["type"].get<std::string>();
    const ComponentType* type = ComponentRegistry::instance().find(type_name);
    if (!type) {
      auto place = context_.at("type");
      context_.fail("unknown component '" + type_name + "'");
    }
    Component* component = nullptr;
    for (const auto& existing : made.components()) {
      if (&existing->type() == type && !existing->is_destroy_requested()) component = existing.get();
    }
    if (!component) {
      if (!type->make) context_.fail("component '" + type_name + "' cannot be made from content");
      component = &made.add_component(type->make(), *type);
    }
    for (const auto& [key, value] : entry.items()) {
      if (key == "type" || key == "fields" || is_note(key)) continue;
      auto place = context_.at(key);
      if (key == "enabled") {
        FieldCodec<bool>::read(value, component->enabled, context_);
        continue;
      }
      set_field(*type, *component, key, value);
    }
    // Fields whose names the entry itself uses ("type", "enabled") go here.
    if (entry.contains("fields")) {
      auto place = context_.at("fields");
      const json& fields = entry["fields"];
      if (!fields.is_object()) context_.fail("expected an object of field values, found " + json_excerpt(fields));
      for (const auto& [key, value] : fields.items()) {
        auto field_place = context_.at(key);
        set_field(*type, *component, key, value);
      }
    }
    if (const auto* check = type->find_check()) {
      context_.defer_check([component, check](LoadContext& context) {
        if (const std::string fault = (*check)(*component); !fault.empty()) context.fail(fault);
      });
    }
  }

  void set_field(const ComponentType& type, Component& component, const std::string& key, const json& value) {
    const FieldInfo* field = type.field(key);
    if (!field) context_.fail("component '" + type.name + "' has no field '" + key + "'");
    field->read(component, value, context_);
  }

  void apply_children(const json& entry, Object& made) {
    if (!entry.contains("children")) return;
    auto place = context_.at("children");
    const json& list = entry["children"];
    if (!list.is_array()) context_.fail("expected an array of objects, found " + json_excerpt(list));
    for (size_t i = 0; i < list.size(); ++i) {
      auto item = context_.at(i);
      build(list[i], &made, [](Object&) {});
    }
  }

  LoadContext& context_;
  Make make_;
};

}  // namespace

std::string ContentLoader::read_file(const std::filesystem::path& file) {
  FileText read = read_file_text(file, content_file_limit);
  if (!read.text) throw ContentError(file.string() + ": cannot be read (" + read.problem + ")");
  return std::move(*read.text);
}

json ContentLoader::parse(std::string_view text, const std::string& file_label) {
  json document;
  JsonFault fault;
  if (parse_json(text, document, fault)) return document;
  const auto [line, column] = line_and_column(text, fault.byte);
  throw ContentError(file_label + ":" + std::to_string(line) + ":" + std::to_string(column) + ": malformed JSON (" +
                     fault.reason + ")");
}

void ContentLoader::load_scene_file(Scene& scene, TemplateLibrary& templates, const std::filesystem::path& file) {
  load_scene_text(scene, templates, read_file(file), file.string());
}

void ContentLoader::load_scene_text(Scene& scene, TemplateLibrary& templates, std::string_view text,
                                    const std::string& file_label) {
  const json document = parse(text, file_label);
  LoadContext context(file_label, &scene, templates);
  std::vector<Ref<Object>> roots;
  try {
    if (!document.is_object()) context.fail("expected {\"objects\": [...]}");
    for (const auto& [key, value] : document.items()) {
      if (key != "objects" && !is_note(key)) {
        auto place = context.at(key);
        context.fail("a scene file has no key '" + key + "'");
      }
    }
    auto place = context.at("objects");
    static const json no_objects = json::array();
    const auto found = document.find("objects");
    const json& objects = found != document.end() ? *found : no_objects;
    if (!objects.is_array()) context.fail("expected an array of objects");
    ObjectBuilder builder(context, [&scene](std::string name, Object* parent) -> Object& {
      return scene.create(std::move(name), parent);
    });
    for (size_t i = 0; i < objects.size(); ++i) {
      auto item = context.at(i);
      builder.build(objects[i], nullptr, [&roots](Object& root) { roots.emplace_back(&root); });
    }
    context.resolve_deferred();
  } catch (...) {
    for (const Ref<Object>& root : roots) {
      if (root) scene.discard(*root);
    }
    throw;
  }
}

Object& ContentLoader::load_template_text(TemplateLibrary& templates, const std::string& name, std::string_view text,
                                          const std::string& file_label) {
  const json document = parse(text, file_label);
  LoadContext context(file_label, nullptr, templates);
  Object* root = nullptr;
  try {
    ObjectBuilder builder(context, [&templates](std::string object_name, Object* parent) -> Object& {
      return templates.make_object(std::move(object_name), parent);
    });
    // The root is stored before references resolve, so templates that
    // refer to each other find each other. An unnamed root takes the
    // template's name.
    builder.build(
        document, nullptr,
        [&](Object& made) {
          root = &made;
          context.set_template_root(root);
          templates.register_root(name, made);
        },
        name);
    context.resolve_deferred();
  } catch (...) {
    if (root) templates.remove(name, *root);
    throw;
  }
  return *root;
}

}  // namespace fm
