#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/content/json_parse.h"
#include "platform/core/log.h"

namespace fm {

// Plain records to JSON text and back. A record type declares its fields
// with NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT next to it, so a
// field missing from older text keeps its default.
template <class Record>
std::string to_json_text(const Record& record) {
  return nlohmann::json(record).dump();
}

template <class Record>
std::optional<Record> from_json_text(const std::string& text) {
  nlohmann::json parsed;
  JsonFault fault;
  if (!parse_json(text, parsed, fault)) {
    log_warning("cannot read a record from JSON: ", fault.reason, " (byte ", fault.byte, ")");
    return std::nullopt;
  }
  try {
    return parsed.get<Record>();
  } catch (const nlohmann::json::exception& e) {
    log_warning("cannot read a record from JSON: ", e.what());
    return std::nullopt;
  }
}

}  // namespace fm
