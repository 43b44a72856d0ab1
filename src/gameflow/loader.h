#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class AntColony;
class Data_Manager;

// The world generator of the game scene: a moment after the scene starts
// it builds a new colony (or hands over to the save reader) and hides the
// load screen. Its generators make ants, queens, brood, food and caves
// from the scene's templates for the save reader and the sandbox creator.
class Loader : public Component {
 public:
  Ref<AntColony> colony;
  Ref<Data_Manager> data;
  Ref<Object> pregab_ant;
  Ref<Object> pregab_queen;
  Ref<Object> prefab_male;
  Ref<Object> prefab_soldier;
  Ref<Object> larva_prefab;
  Ref<Object> egg_prefab;
  Ref<Object> LoadScreen;
  Ref<Object> prfeba_berry;
  Ref<Object> prefab_apple;
  Ref<Object> prefba_protein;
  int n_foruaier = 50;
  int n_nest = 50;
  int standad_caste = 0;
  float timer = 5.0f;

  void on_create() override;
  Routine load_game();

  // Returns the last ant made (null when none was).
  Object* generate_ants(int n, int type, Object* species, glm::vec3 pos, bool queen, bool solderi);
  void generate_ants(int n, int type, const std::string& species, glm::vec3 init_pos, float enery_level,
                     float water_level);
  void generate_queens(int n, int type, Object* species, glm::vec3 pos, bool queen);
  void generate_larvas(int n, glm::vec3 pos, float food, float growth);
  void generate_eggs(int n, glm::vec3 pos);
  void generate_apple(int n, glm::vec3 pos);
  void generate_berry(int n, glm::vec3 pos);
  void generate_protein(int n, glm::vec3 pos);
  void generate_food_obj(int n, glm::vec3 pos, Object* prefab);
  // Copies the nest part named `name`; false when there is none.
  bool generate_nest(const std::string& name, bool is_active, glm::vec3 pos);
  // The same, turned as given; the copy, or null when there is no such part.
  Object* generate_nest(const std::string& name, bool is_active, glm::vec3 pos, glm::quat rotation);
  // The cave of the scene of that name, or else the stored cave template;
  // null when neither exists or the object is no cave. Names come from
  // save files: nothing but a cave may be copied from one.
  Object* find_nest_part(const std::string& name) const;

  // What the scene content must give and does not, by name.
  std::vector<std::string> missing_content() const;
  // Sets the colony's size from the menu's world size 0..3; others keep it.
  void apply_world_size(int size);

 private:
  void return_to_menu_after_failed_load(class Game_Info* info);
  Object* make_food(Object* prefab, glm::vec3 pos);
};

}  // namespace fm
