#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace fm {

class Object;
class Scene;
class TemplateLibrary;

// Builds scene objects and templates from content files. Every error throws
// ContentError naming the file and the place; a scene file that fails
// leaves nothing of itself in the scene.
class ContentLoader {
 public:
  static void load_scene_file(Scene& scene, TemplateLibrary& templates, const std::filesystem::path& file);
  static void load_scene_text(Scene& scene, TemplateLibrary& templates, std::string_view text,
                              const std::string& file_label);
  // Builds the template `name` from its file's text into the library.
  static Object& load_template_text(TemplateLibrary& templates, const std::string& name, std::string_view text,
                                    const std::string& file_label);
  // Parses JSON; a malformed text names "file:line:column".
  static nlohmann::json parse(std::string_view text, const std::string& file_label);
  static std::string read_file(const std::filesystem::path& file);
};

}  // namespace fm
