#include "platform/content/json_parse.h"

#include <vector>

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

// Builds the document from the parser's events, as the library's own
// builder would (a repeated key keeps its last value), but keeps a fault
// with its byte instead of throwing it, whatever its kind (a number
// overflow too).
class FaultKeepingBuilder : public nlohmann::json_sax<json> {
 public:
  FaultKeepingBuilder(json& out, JsonFault& fault) : out_(out), fault_(fault) {}

  bool null() override { return add(nullptr); }
  bool boolean(bool value) override { return add(value); }
  bool number_integer(number_integer_t value) override { return add(value); }
  bool number_unsigned(number_unsigned_t value) override { return add(value); }
  bool number_float(number_float_t value, const string_t& /*text*/) override { return add(value); }
  bool string(string_t& value) override { return add(std::move(value)); }
  bool binary(binary_t& value) override { return add(json::binary(std::move(value))); }
  bool start_object(std::size_t /*elements*/) override { return open(json::object()); }
  bool key(string_t& name) override {
    key_ = std::move(name);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t /*elements*/) override { return open(json::array()); }
  bool end_array() override { return close(); }

  bool parse_error(std::size_t position, const std::string& /*token*/, const json::exception& error) override {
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
  // The new value's place: the document itself, the next element of the
  // open array, or the open object's member of the last key.
  json& place_of(json value) {
    if (open_.empty()) {
      out_ = std::move(value);
      return out_;
    }
    json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return parent.back();
    }
    json& member = parent[key_];
    member = std::move(value);
    return member;
  }
  bool add(json value) {
    place_of(std::move(value));
    return true;
  }
  // An open container is only added to, never its parent, so the
  // pointers to the containers still open stay valid.
  bool open(json container) {
    open_.push_back(&place_of(std::move(container)));
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }

  json& out_;
  JsonFault& fault_;
  std::vector<json*> open_;
  std::string key_;
};

}  // namespace

bool parse_json(std::string_view text, json& out, JsonFault& fault) {
  if (const size_t deep = first_too_deep(text, max_json_depth); deep != std::string_view::npos) {
    fault = {deep, "nested more than " + std::to_string(max_json_depth) + " levels deep"};
    return false;
  }
  json parsed;
  FaultKeepingBuilder builder(parsed, fault);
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
