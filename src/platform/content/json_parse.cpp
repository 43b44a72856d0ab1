#include "platform/content/json_parse.h"

namespace fm {

namespace {

using nlohmann::json;

// The first byte whose bracket opens a level beyond `limit`, or npos. It
// skips strings, so brackets inside text do not count; malformed text is
// left to the parser.
size_t first_too_deep(std::string_view text, int limit) {
  int depth = 0;
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

// The library's document builder, but a fault is kept with its byte
// instead of thrown, whatever its kind (a number overflow too).
class FaultKeepingParser : public nlohmann::detail::json_sax_dom_parser<json> {
 public:
  FaultKeepingParser(json& out, JsonFault& fault) : json_sax_dom_parser(out, false), fault_(fault) {}

  template <class Exception>
  bool parse_error(size_t position, const std::string& /*token*/, const Exception& error) {
    // The library counts the byte after the fault; step back onto it.
    fault_.byte = position > 0 ? position - 1 : 0;
    std::string what = error.what();
    if (const size_t cut = what.find("] "); what.starts_with("[json.exception") && cut != std::string::npos) {
      what = what.substr(cut + 2);
    }
    fault_.reason = what;
    return false;
  }

 private:
  JsonFault& fault_;
};

}  // namespace

bool parse_json(std::string_view text, json& out, JsonFault& fault) {
  if (const size_t deep = first_too_deep(text, max_json_depth); deep != std::string_view::npos) {
    fault = {deep, "nested more than " + std::to_string(max_json_depth) + " levels deep"};
    return false;
  }
  json parsed;
  FaultKeepingParser builder(parsed, fault);
  if (!json::sax_parse(text.begin(), text.end(), &builder) || parsed.is_discarded()) return false;
  out = std::move(parsed);
  return true;
}

std::pair<size_t, size_t> line_and_column(std::string_view text, size_t byte) {
  size_t line = 1;
  size_t column = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

}  // namespace fm
