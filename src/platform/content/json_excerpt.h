#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace fm {

// A short quotation of a value for a message: long strings, arrays and
// objects are cut, with their size said, so that a huge bad value never
// makes a huge message: a few hundred characters at most.
std::string json_excerpt(const nlohmann::json& value);

}  // namespace fm
