#include "platform/content/load_context.h"

#include "platform/content/template_library.h"
#include "platform/core/scene.h"

namespace fm {

LoadContext::LoadContext(std::string file, Scene* scene, TemplateLibrary& templates)
    : file_(std::move(file)), scene_(scene), templates_(templates) {}

std::string LoadContext::place() const {
  if (place_.empty()) return "/";
  std::string pointer;
  for (const std::string& step : place_) pointer += "/" + step;
  return pointer;
}

void LoadContext::fail(std::string_view what) const {
  throw ContentError(file_ + ": " + place() + ": " + std::string(what));
}

Object* LoadContext::resolve_path(std::string_view path) const {
  if (template_root_) {
    if (path == ".") return template_root_;
    return template_root_->find_child(path);
  }
  return scene_ ? scene_->find(path, true) : nullptr;
}

Object& LoadContext::template_object(std::string_view name) {
  Object* found = templates_.get(name);
  if (!found) fail("no template named '" + std::string(name) + "'");
  return *found;
}

void LoadContext::defer(std::function<void(LoadContext&)> resolve) {
  deferred_.push_back({place_, std::move(resolve)});
}

void LoadContext::defer_check(std::function<void(LoadContext&)> check) {
  checks_.push_back({place_, std::move(check)});
}

void LoadContext::resolve_deferred() {
  // Resolving may not add more, but a loop over indices stays safe if it does.
  const auto run = [this](std::vector<Deferred>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
      std::vector<std::string> saved = std::exchange(place_, list[i].place);
      list[i].resolve(*this);
      place_ = std::move(saved);
    }
    list.clear();
  };
  run(deferred_);
  run(checks_);
}

}  // namespace fm
