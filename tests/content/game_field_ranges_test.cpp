// The game's own components refuse numbers outside their fields' ranges
// and names nothing builds, as the engine's do: counts that would make a
// world of millions, a cave that would fill the memory, state codes that
// nothing runs. Each is refused at load with the file and the place.
#include <gtest/gtest.h>

#include <string>

#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"
#include "support/test_world.h"

namespace fm {
namespace {

// One row of the table: a component type, the JSON text of its fields, and the part of the error
// message to look for. The label doubles as the test's name, so it must be unique and made of
// letters, digits and underscores.
struct RangeCase {
  const char* label;
  const char* component;
  const char* fields;
  const char* expected;  // must appear in the message
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the struct's
// raw bytes.
void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.label; }

class GameFieldRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(GameFieldRanges, RefuseAValueOutsideTheFieldAtLoad) {
  testing::TestWorld world;
  const RangeCase& c = GetParam();
  // For the first row this gives {"objects": [{"name": "A", "components": [{"type": "CaveShape",
  // "length": 1e9}]}]}, which is why its expected path starts with /objects/0/components/0.
  const std::string text = std::string(R"({"objects": [{"name": "A", "components": [{"type": ")") + c.component +
                           "\", " + c.fields + "}]}]}";
  try {
    ContentLoader::load_scene_text(world.scene(), world.engine().templates(), text, "ranges.json");
    // FAIL() returns from the test, so the count at the end is checked only after a refusal. An
    // exception of another type is not caught here and fails the test too.
    FAIL() << "loaded";
  } catch (const ContentError& error) {
    const std::string message = error.what();
    EXPECT_TRUE(message.starts_with("ranges.json")) << message;
    // The text may stand anywhere in the message, so a row can give just the tail of the path.
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
  }
  EXPECT_EQ(world.scene().object_count(), 0u) << "nothing half-loaded";
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameFieldRanges,
    ::testing::Values(
        RangeCase{"tunnel_length", "CaveShape", R"("length": 1e9)",
                  "/objects/0/components/0/length: expected a number from 0 to 1000, found 1000000000"},
        RangeCase{"cave_shape_name", "CaveShape", R"("shape": "tunel")",
                  "/shape: expected one of 'tunnel', 'room', 'cap', 'apron', found \"tunel\""},
        RangeCase{"room_openings", "CaveShape", R"("openings": [[0, 0, 1e7]])", "/openings/0/2: expected a number"},
        RangeCase{"spawned_insects", "Spawner", R"("N": 2000000000)", "/N: expected a number from 0 to 10000"},
        RangeCase{"generated_foragers", "Loader", R"("n_foruaier": 50000000)",
                  "/n_foruaier: expected a number from 0 to 100000"},
        RangeCase{"state_code", "Ant_Brain", R"("state": 99)", "/state: expected a number from -1 to 23, found 99"},
        RangeCase{"queued_state", "Ant_Brain", R"("state_list": [3, 40])", "/state_list/1: expected a number"},
        RangeCase{"caste", "Ant_Brain", R"("caste": 7)", "/caste: expected a number from 0 to 1, found 7"},
        RangeCase{"energy", "Ant_Brain", R"("enegy_level": -3)", "/enegy_level: expected a number from 0 to 1"},
        RangeCase{"insect_inherits", "Insect_Brain", R"("min_attack_dist": -1)",
                  "/min_attack_dist: expected a number from 0 to 10000"},
        RangeCase{"walk_area", "AntColony", R"("terrain_area_x": [0, 1e9])", "/terrain_area_x/1: expected a number"},
        RangeCase{"marker_life", "Pheromon", R"("life_time": -5)", "/life_time: expected a number from 0 to"},
        RangeCase{"larva_growth_step", "Larva_Brain", R"("growth_step": 5)",
                  "/growth_step: expected a number from 0 to 1"},
        RangeCase{"food_left", "Food_Source", R"("size": -1)", "/size: expected a number from 0 to"},
        RangeCase{"hill_size", "HillShape", R"("size": [40, 1e8, 40])", "/size/1: expected a number from 0 to 10000"}),
    [](const ::testing::TestParamInfo<RangeCase>& param_info) { return std::string(param_info.param.label); });

}  // namespace
}  // namespace fm
