// Content written to break the loader: nesting deep enough to overflow a
// recursive walk, numbers beyond their type or their field's range, names
// nothing can draw, huge values. Each is refused with the file, the place
// and a short reason, and leaves nothing of itself behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"
#include "support/test_world.h"

namespace fm {
namespace {

std::string repeated(const std::string& part, int times) {
  std::string out;
  out.reserve(part.size() * static_cast<size_t>(times));
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

// A scene of one object holding `object_body`.
std::string scene_with(const std::string& object_body) {
  return R"({"objects": [{"name": "A", )" + object_body + "}]}";
}

std::string component(const std::string& type, const std::string& fields) {
  return scene_with(R"("components": [{"type": ")" + type + "\", " + fields + "}]");
}

struct HostileCase {
  const char* label;
  std::function<std::string()> text;
  const char* expected;  // must appear in the message
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.label; }

class HostileContent : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileContent, IsRefusedWithFileAndPlaceInAShortMessage) {
  testing::TestWorld world;
  world.scene().create("Existing");
  const HostileCase& c = GetParam();
  try {
    ContentLoader::load_scene_text(world.scene(), world.engine().templates(), c.text(), "hostile.json");
    FAIL() << "loaded";
  } catch (const ContentError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    EXPECT_TRUE(message.starts_with("hostile.json")) << message;
    EXPECT_LT(message.size(), 600u) << "a bad value is quoted, not copied whole";
  }
  EXPECT_EQ(world.scene().object_count(), 1u) << "nothing half-loaded";
  world.frames(1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileContent,
    ::testing::Values(
        // Nesting that overflowed the stack.
        HostileCase{"children_chain",
                    [] {
                      return scene_with(R"("children": [)" + repeated(R"({"name": "n", "children": [)", 20000) + "{}" +
                                        repeated("]}", 20000) + "]");
                    },
                    "hostile.json:1:"},
        HostileCase{
            "deep_note",
            [] { return scene_with(R"("// note": )" + repeated(R"({"a": )", 100000) + "1" + repeated("}", 100000)); },
            "nested more than 128 levels deep"},
        HostileCase{"deep_position",
                    [] { return scene_with(R"("position": )" + repeated("[", 100000) + repeated("]", 100000)); },
                    "nested more than 128 levels deep"},
        // Numbers beyond their type.
        HostileCase{"double_overflow", [] { return component("Camera", R"("far_clip": 1e309)"); },
                    "malformed JSON (number overflow parsing '1e309')"},
        HostileCase{"float_overflow", [] { return component("Image", R"("size": [1e308, 22])"); },
                    "/objects/0/components/0/size/0: expected a number within float range"},
        HostileCase{"layer_narrowed", [] { return scene_with(R"("layer": 4294967296)"); },
                    "/objects/0/layer: expected a layer number 0..31 or name, found 4294967296"},
        HostileCase{"int_overflow", [] { return component("Text", R"("alignment": 4294967303)"); },
                    "/alignment: expected a whole number from -2147483648 to 2147483647"},
        HostileCase{"zero_quaternion", [] { return scene_with(R"("rotation": [0, 0, 0, 0])"); },
                    "/objects/0/rotation: expected a quaternion that is not zero"},
        HostileCase{"far_position", [] { return scene_with(R"("position": [1e30, 0, 0])"); },
                    "/objects/0/position/0: expected a number from -1e+06 to 1e+06, found 1e+30"},
        // Numbers beyond their field's own range.
        HostileCase{"anchor_beyond_the_interface", [] { return component("Image", R"("anchor": [3.4e38, 1])"); },
                    "/components/0/anchor/0: expected a number from -100 to 100, found 3.4e+38"},
        HostileCase{"tree_count", [] { return component("Terrain", R"("tree_count": 100000000)"); },
                    "/tree_count: expected a number from 0 to 100000, found 100000000"},
        HostileCase{"tree_count_overflow", [] { return component("Terrain", R"("tree_count": 2147483647)"); },
                    "/tree_count: expected a number from 0 to 100000"},
        HostileCase{"terrain_resolution", [] { return component("Terrain", R"("resolution": -1)"); },
                    "/resolution: expected a number from 2 to 4097, found -1"},
        HostileCase{"negative_radius", [] { return component("SphereCollider", R"("radius": -1)"); },
                    "/radius: expected a number from 0 to 10000, found -1"},
        HostileCase{"negative_mass", [] { return component("RigidBody", R"("mass": -1e308)"); },
                    "/mass: expected a number within float range"},
        HostileCase{"agent_speed", [] { return component("NavAgent", R"("speed": 1e30)"); },
                    "/speed: expected a number from 0 to 1000"},
        HostileCase{"fill_amount", [] { return component("Image", R"("fill_amount": 2)"); },
                    "/fill_amount: expected a number from 0 to 1, found 2"},
        HostileCase{"link_delay", [] { return component("SceneLink", R"("delay": 1e30)"); },
                    "/delay: expected a number from -1 to 3600"},
        // Names nothing can draw or play.
        HostileCase{"unknown_model", [] { return component("ModelRenderer", R"("model": "ant_qeen")"); },
                    "/model: expected one of 'ant_worker', 'ant_soldier'"},
        HostileCase{"unknown_sprite", [] { return component("Image", R"("sprite": "rnd")"); },
                    "/sprite: expected one of '', 'rounded', 'circle', 'ring', 'arrow', found \"rnd\""},
        HostileCase{"unknown_clip", [] { return component("AudioSource", R"("clip": "boom")"); },
                    "/clip: expected one of 'bite'"},
        HostileCase{"missing_scene", [] { return component("SceneLink", R"("build_index": 7)"); },
                    "/build_index: there is no scene 7 in the build list (2 scenes)"},
        // Huge values, quoted short.
        HostileCase{"huge_array",
                    [] { return component("Camera", R"("far_clip": [)" + repeated("0, ", 199999) + "0]"); },
                    "/far_clip: expected a number, found [0, 0, 0, 0, ... (200000 elements)]"},
        HostileCase{"huge_note_without_type",
                    [] { return scene_with(R"("components": [{"// note": ")" + std::string(5000000, 'x') + "\"}]"); },
                    "/objects/0/components/0: expected {\"type\": name, fields...}, found {\"// note\": \"xxxx"},
        HostileCase{"huge_name", [] { return component("Image", R"("sprite": ")" + std::string(100000, 'r') + "\""); },
                    "(100000 bytes)"}),
    [](const ::testing::TestParamInfo<HostileCase>& param_info) { return std::string(param_info.param.label); });

TEST(HostileContent, ATemplateNestedTooDeepIsRefusedAndNotStored) {
  testing::TestWorld world;
  const std::string text = R"({"name": "deep", "// note": )" + repeated("[", 10000) + repeated("]", 10000) + "}";
  try {
    ContentLoader::load_template_text(world.engine().templates(), "deep", text, "templates/deep.json");
    FAIL() << "loaded";
  } catch (const ContentError& error) {
    EXPECT_NE(std::string(error.what()).find("templates/deep.json:1:"), std::string::npos) << error.what();
  }
  EXPECT_FALSE(world.engine().templates().contains("deep"));
}

TEST(HostileContent, TheGamesOwnNestingAndNumbersStillLoad) {
  testing::TestWorld world;
  const std::string text = scene_with(R"("scale": 2, "rotation": [0, 0, 0, 2], "children": [)" +
                                      repeated(R"({"children": [)", 60) + "{}" + repeated("]}", 60) + "]");
  ContentLoader::load_scene_text(world.scene(), world.engine().templates(), text, "fine.json");
  EXPECT_NE(world.scene().find("A"), nullptr);
}

}  // namespace
}  // namespace fm
