#include "platform/render/font_finder.h"

#include <array>
#include <cstdio>
#include <string>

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

}  // namespace fm
