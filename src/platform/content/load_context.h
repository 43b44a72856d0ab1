#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/content_error.h"

namespace fm {

class Object;
class Scene;
class TemplateLibrary;

// The state of loading one content file: where in the file the loader is
// (for error messages), and the references that can only be resolved once
// every object of the file exists.
class LoadContext {
 public:
  // `scene` is null while a template is loaded; references are then
  // resolved inside the template's own tree.
  LoadContext(std::string file, Scene* scene, TemplateLibrary& templates);

  const std::string& file() const { return file_; }
  Scene* scene() const { return scene_; }
  TemplateLibrary& templates() const { return templates_; }
  // The tree that relative paths start from while a template is loaded.
  void set_template_root(Object* root) { template_root_ = root; }

  // Marks where the loader is; the mark is removed when the guard ends.
  class Place {
   public:
    Place(LoadContext& context, std::string step) : context_(context) { context_.place_.push_back(std::move(step)); }
    ~Place() { context_.place_.pop_back(); }
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;

   private:
    LoadContext& context_;
  };
  Place at(std::string_view key) { return Place(*this, std::string(key)); }
  Place at(size_t index) { return Place(*this, std::to_string(index)); }
  // The current place as a JSON pointer, "/" for the whole file.
  std::string place() const;
  [[noreturn]] void fail(std::string_view what) const;

  // An object by path: in a scene, a root name or "Root/Child/..." (inactive
  // objects included); in a template, "." for its root or a path below it.
  Object* resolve_path(std::string_view path) const;
  // The root of a stored template; fails if there is none by that name.
  Object& template_object(std::string_view name);

  // Runs `resolve` once all objects of the file exist, at the current place.
  void defer(std::function<void(LoadContext&)> resolve);
  // Runs `check` after every deferred reference is resolved, at the current
  // place: for tests of a component that read its references.
  void defer_check(std::function<void(LoadContext&)> check);
  void resolve_deferred();

 private:
  struct Deferred {
    std::vector<std::string> place;
    std::function<void(LoadContext&)> resolve;
  };
  std::string file_;
  Scene* scene_;
  TemplateLibrary& templates_;
  Object* template_root_ = nullptr;
  std::vector<std::string> place_;
  std::vector<Deferred> deferred_;
  std::vector<Deferred> checks_;
};

}  // namespace fm
