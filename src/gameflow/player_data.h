#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fm {

// The stored copy of the last save in the preferences store, under
// "playerData": the save's lines in order, as {"list_data": [...]}.
struct PlayerData {
  std::vector<std::string> list_data;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PlayerData, list_data)

}  // namespace fm
