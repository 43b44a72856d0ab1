#include "platform/render/font_finder.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/content/content_files.h"

namespace fm {

std::optional<std::filesystem::path> find_cjk_font() {
  static constexpr std::array known = {
      "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/opentype/noto/NotoSansCJKsc-Regular.otf",
      "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
  };
  std::error_code error;
  for (const char* path : known) {
    if (std::filesystem::is_regular_file(path, error)) return std::filesystem::path(path);
  }
  // A fixed command line: nothing from outside goes into it.
  FILE* pipe = popen("fc-match -f '%{file}' ':lang=zh-cn' 2>/dev/null", "r");
  if (!pipe) return std::nullopt;
  std::string found;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) found += buffer.data();
  pclose(pipe);
  // fontconfig answers with its best guess even without a Chinese font.
  const bool chinese = found.find("wqy") != std::string::npos || found.find("CJK") != std::string::npos ||
                       found.find("Hei") != std::string::npos || found.find("Ming") != std::string::npos;
  if (chinese && std::filesystem::is_regular_file(found, error)) return std::filesystem::path(found);
  return std::nullopt;
}

namespace {
std::optional<std::string> first_content_font(const ContentFiles& content) {
  for (const char* extension : {".ttf", ".otf", ".ttc"}) {
    const auto names = content.list(content_font_folder, extension);
    if (!names.empty()) return names.front();
  }
  return std::nullopt;
}
}  // namespace

FontFile load_interface_font(const ContentFiles& content) {
  if (const auto name = first_content_font(content)) {
    if (auto bytes = content.read(*name); bytes && !bytes->empty()) return {std::move(*bytes), content.describe(*name)};
    throw std::runtime_error("the font " + content.describe(*name) + " cannot be read");
  }
  const auto system_font = find_cjk_font();
  if (!system_font) {
    throw std::runtime_error(std::string(missing_font_message) + "; the game's content has none either (looked in " +
                             content.describe(content_font_folder) + ")");
  }
  std::ifstream in(*system_font, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in || bytes.str().empty()) {
    throw std::runtime_error("the font '" + system_font->string() + "' cannot be read; " + missing_font_message);
  }
  return {bytes.str(), system_font->string()};
}

}  // namespace fm
