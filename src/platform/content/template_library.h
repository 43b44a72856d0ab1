#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fm {

class ContentFiles;
class Object;

// Stored object trees that the game copies at run time (ants, eggs, food
// pieces, markers, caves). A template named "worker" is read on first use
// from the content file "<folder>/worker.json"; tests and generators may also build templates
// in code. Templates never tick: their objects belong to no scene.
class TemplateLibrary {
 public:
  // `files` (may be null: templates built in code only) must outlive the library.
  explicit TemplateLibrary(const ContentFiles* files = nullptr, std::string folder = "templates");
  TemplateLibrary(const TemplateLibrary&) = delete;
  TemplateLibrary& operator=(const TemplateLibrary&) = delete;
  ~TemplateLibrary();

  // The template's root, loading it if need be; null if there is no such
  // template. A broken template file throws ContentError.
  Object* get(std::string_view name);
  bool contains(std::string_view name) const { return roots_.find(name) != roots_.end(); }
  std::vector<std::string> names() const;

  // A new empty template built in code, stored under `name`. An older
  // template of that name is no longer found by name but stays alive, so
  // references to it remain valid.
  Object& create(std::string name);
  Object& create_child(Object& parent, std::string name);

 private:
  friend class ContentLoader;
  Object& make_object(std::string name, Object* parent);
  void register_root(const std::string& name, Object& root);
  // Forgets a template whose file failed to load.
  void remove(const std::string& name, Object& root);

  const ContentFiles* files_;
  std::string folder_;
  std::vector<std::unique_ptr<Object>> objects_;
  std::map<std::string, Object*, std::less<>> roots_;
  std::set<std::string, std::less<>> loading_;
};

}  // namespace fm
