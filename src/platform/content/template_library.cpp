#include "platform/content/template_library.h"

#include "platform/content/content_error.h"
#include "platform/content/content_files.h"
#include "platform/content/content_loader.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/storage/data_folder.h"

namespace fm {

TemplateLibrary::TemplateLibrary(const ContentFiles* files, std::string folder)
    : files_(files), folder_(std::move(folder)) {}

TemplateLibrary::~TemplateLibrary() {
  // Children point at parents; free leaves first to keep every pointer valid.
  while (!objects_.empty()) objects_.pop_back();
}

Object* TemplateLibrary::get(std::string_view name) {
  if (auto found = roots_.find(name); found != roots_.end()) return found->second;
  if (loading_.contains(name)) return nullptr;  // not reached: roots register before their references resolve
  if (!files_ || !DataFolder::is_valid_name(name)) return nullptr;
  const std::string file = folder_ + "/" + std::string(name) + ".json";
  const auto text = files_->read(file);
  if (!text) return nullptr;
  const std::string key(name);
  loading_.insert(key);
  try {
    Object& root = ContentLoader::load_template_text(*this, key, *text, files_->describe(file));
    loading_.erase(key);
    return &root;
  } catch (...) {
    loading_.erase(key);
    throw;
  }
}

std::vector<std::string> TemplateLibrary::names() const {
  std::vector<std::string> result;
  for (const auto& [name, root] : roots_) result.push_back(name);
  return result;
}

Object& TemplateLibrary::create(std::string name) {
  Object& root = make_object(name, nullptr);
  register_root(name, root);
  return root;
}

Object& TemplateLibrary::create_child(Object& parent, std::string name) {
  return make_object(std::move(name), &parent);
}

Object& TemplateLibrary::make_object(std::string name, Object* parent) {
  objects_.push_back(std::unique_ptr<Object>(new Object(nullptr, std::move(name))));
  Object& made = *objects_.back();
  if (parent) made.set_parent(parent, false);
  return made;
}

void TemplateLibrary::register_root(const std::string& name, Object& root) { roots_[name] = &root; }

void TemplateLibrary::remove(const std::string& name, Object& root) {
  auto found = roots_.find(name);
  if (found != roots_.end() && found->second == &root) roots_.erase(found);
  std::vector<const Object*> tree;
  const auto collect = [&tree](const Object& o, const auto& self) -> void {
    tree.push_back(&o);
    for (const Object* child : o.children()) self(*child, self);
  };
  collect(root, collect);
  // Leaves first, as in the destructor.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    std::erase_if(objects_, [&](const std::unique_ptr<Object>& o) { return o.get() == *it; });
  }
}

}  // namespace fm
