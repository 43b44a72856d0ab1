#include "platform/content_loader.h"

#include <array>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/component_type.h"
#include "platform/content_error.h"
#include "platform/field_codec.h"
#include "platform/layers.h"
#include "platform/load_context.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/template_library.h"

namespace fm {

namespace {

using nlohmann::json;

// The keys an object entry may have; check_keys() fails on others, so a new key must be added here
// as well as where it is read.
constexpr std::array<std::string_view, 11> object_keys = {
    "name", "tag", "layer", "active", "survives", "position", "rotation", "scale", "components", "children",
    "template"};

// Keys that start with "//" are notes for whoever edits the file.
bool is_note(std::string_view key) { return key.starts_with("//"); }

bool is_object_key(std::string_view key) {
  for (std::string_view k : object_keys) {
    if (k == key) return true;
  }
  return false;
}

std::pair<size_t, size_t> line_and_column(std::string_view text, size_t byte) {
  size_t line = 1;
  size_t column = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

// Builds one file's objects. `make` creates a plain object, in the scene or
// in the template library; `on_root` learns every root as soon as it exists,
// so that a failure can take it away again.
class ObjectBuilder {
 public:
  using Make = std::function<Object&(std::string, Object*)>;
  // Keeps a reference to the context, which must outlive the builder.
  ObjectBuilder(LoadContext& context, Make make) : context_(context), make_(std::move(make)) {}

  Object& build(const json& entry, Object* parent, const std::function<void(Object&)>& on_root) {
    if (!entry.is_object()) context_.fail("expected an object, found " + entry.dump());
    check_keys(entry);
    Object& made = make_base(entry, parent);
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
  // Refuses unknown keys, so that a misspelt one such as "postion" is an error and not silently
  // ignored.
  void check_keys(const json& entry) {
    for (const auto& [key, value] : entry.items()) {
      if (is_object_key(key) || is_note(key)) continue;
      auto place = context_.at(key);
      // The code after a fail() call relies on it not returning, here and throughout the builder.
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

  Object& make_base(const json& entry, Object* parent) {
    if (!entry.contains("template")) return make_(text(entry, "name", "Object"), parent);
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
      if (value.is_number_integer()) layer = value.get<int>();
      if (layer < 0 || layer >= layers::count) context_.fail("expected a layer number 0..31 or name, found " + value.dump());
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
        scale = glm::vec3(value.get<float>());
      } else {
        FieldCodec<glm::vec3>::read(value, scale, context_);
      }
      made.set_local_scale(scale);
    }
  }

  void apply_components(const json& entry, Object& made) {
    if (!entry.contains("components")) return;
    auto place = context_.at("components");
    const json& list = entry["components"];
    if (!list.is_array()) context_.fail("expected an array of components, found " + list.dump());
    for (size_t i = 0; i < list.size(); ++i) {
      auto item = context_.at(i);
      apply_component(list[i], made);
    }
  }

  // On a template copy an entry sets fields of the component the copy
  // already has; otherwise it adds a new component.
  void apply_component(const json& entry, Object& made) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      context_.fail("expected {\"type\": name, fields...}, found " + entry.dump());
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
      if (!fields.is_object()) context_.fail("expected an object of field values, found " + fields.dump());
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
    // The lookup includes the bases, so inherited fields can be set like the type's own.
    const FieldInfo* field = type.field(key);
    if (!field) context_.fail("component '" + type.name + "' has no field '" + key + "'");
    field->read(component, value, context_);
  }

  void apply_children(const json& entry, Object& made) {
    if (!entry.contains("children")) return;
    auto place = context_.at("children");
    const json& list = entry["children"];
    if (!list.is_array()) context_.fail("expected an array of objects, found " + list.dump());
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
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

json ContentLoader::parse(std::string_view text, const std::string& file_label) {
  try {
    return json::parse(text.begin(), text.end());
  } catch (const json::parse_error& error) {
    // nlohmann counts the byte after the fault; step back onto it.
    const size_t byte = error.byte > 0 ? error.byte - 1 : 0;
    const auto [line, column] = line_and_column(text, byte);
    std::string what = error.what();
    if (const size_t cut = what.find("parse error"); cut != std::string::npos) what = what.substr(cut);
    throw ContentError(file_label + ":" + std::to_string(line) + ":" + std::to_string(column) + ": malformed JSON (" +
                       what + ")");
  }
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
    const json& objects = document.contains("objects") ? document["objects"] : json::array();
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
    json entry = document;
    if (entry.is_object() && !entry.contains("name")) entry["name"] = name;
    // The root is stored before references resolve, so templates that
    // refer to each other find each other.
    builder.build(entry, nullptr, [&](Object& made) {
      root = &made;
      context.set_template_root(root);
      templates.register_root(name, made);
    });
    context.resolve_deferred();
  } catch (...) {
    if (root) templates.remove(name, *root);
    throw;
  }
  return *root;
}

}  // namespace fm
