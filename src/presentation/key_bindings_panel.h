#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class KeyShortcut;
class Object;
class Text;

// The settings' list of the game's keys: the movement keys (walk, turn,
// jump), then a row for every key shortcut of the scene, its button's label
// and its key. A press on a row waits for the next key, which then does
// that action (and shows on its button), now and at the next start; reset
// gives every action its first key back.
class KeyBindingsPanel : public Component {
 public:
  Ref<Object> rows;  // where the rows go, in columns

  void open();
  void close();
  void reset_all();
  void tick() override;

 private:
  struct Row {
    Ref<KeyShortcut> shortcut;  // none on a movement row
    int movement = -1;          // a movement row's Movement
    Ref<Text> key_text;
    int first_key = -1;  // the content's key, for reset
  };
  void build_rows();
  void add_row(const std::string& label, Row row, size_t index, size_t count);
  void show_keys();
  void wait_for_key(size_t row);
  int key_of(const Row& row) const;
  void use_key(Row& row, int code);

  std::vector<Row> rows_;
  int waiting_ = -1;  // the row that waits for a key
  uint64_t waiting_since_ = 0;
};

}  // namespace fm
