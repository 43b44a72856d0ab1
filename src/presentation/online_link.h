#pragma once
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace fm {

// A button that opens a web address from the content in the system's
// browser, and shows it in the text of its first child. Only http and
// https addresses are kept: another scheme could start a program or open
// a file, so it is refused when the content is loaded.
class OnlineLink : public Component {
 public:
  std::string url;

  void on_create() override;
  void clicked_btn();
  static bool is_web_address(std::string_view url);
};

}  // namespace fm
