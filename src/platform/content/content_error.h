#pragma once
#include <stdexcept>
#include <string>

namespace fm {

// A content file that cannot be used as it stands. The message names the
// file and the place in it ("file:line:column" for malformed text, a JSON
// pointer such as "/objects/2/components/0/speed" for a wrong value).
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace fm
