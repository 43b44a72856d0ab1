#include <gtest/gtest.h>

#include <fstream>

#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"
#include "platform/content/handler.h"
#include "platform/content/type_builder.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

namespace fm {

struct Test_Feeder : Component {
  int pieces = 0;
  float rate = 1.0f;
  bool open = false;
  std::string label;
  glm::vec3 target{0.0f};
  Ref<Object> entrance;
  Ref<Test_Feeder> info;
  std::vector<Ref<Object>> points;
  Ref<Object> marker;
  Handler on_empty;
  void add(int count) { pieces += count; }
};

FM_COMPONENT(Test_Feeder) {
  type.field("pieces", &Test_Feeder::pieces)
      .field("rate", &Test_Feeder::rate)
      .field("open", &Test_Feeder::open)
      .field("label", &Test_Feeder::label)
      .field("target", &Test_Feeder::target)
      .field("entrance", &Test_Feeder::entrance)
      .field("info", &Test_Feeder::info)
      .field("points", &Test_Feeder::points)
      .field("marker", &Test_Feeder::marker)
      .field("on_empty", &Test_Feeder::on_empty)
      .operation("add", &Test_Feeder::add);
}

namespace {

TEST(Content, SceneFileBuildsObjectsFieldsReferencesAndTemplates) {
  testing::TestWorld world;
  world.engine().load_scene_now(0);
  Scene& scene = world.scene();

  Object* colony = scene.find("Colony");
  ASSERT_NE(colony, nullptr);
  EXPECT_EQ(colony->tag, "colony");
  EXPECT_EQ(colony->layer(), layer_from_name("ants"));
  EXPECT_EQ(colony->position(), glm::vec3(1, 2, 3));
  EXPECT_NEAR(colony->euler_angles().y, 90.0f, 1e-3f);
  EXPECT_EQ(colony->lossy_scale(), glm::vec3(2.0f));
  EXPECT_EQ(scene.find("Colony/Chamber"), nullptr) << "inactive";
  EXPECT_NE(scene.find("Colony/Chamber", true), nullptr);

  auto* feeder = colony->get_component<Test_Feeder>();
  ASSERT_NE(feeder, nullptr);
  EXPECT_EQ(feeder->pieces, 20);
  EXPECT_EQ(feeder->rate, 0.5f);
  EXPECT_TRUE(feeder->open);
  EXPECT_EQ(feeder->label, "苹果");
  EXPECT_EQ(feeder->target, glm::vec3(4, 5, 6));
  EXPECT_EQ(feeder->entrance.get(), scene.find("Colony/Entrance"));
  EXPECT_EQ(feeder->info.get(), scene.find("Game_Info")->get_component<Test_Feeder>());
  ASSERT_EQ(feeder->points.size(), 2u);
  EXPECT_EQ(feeder->points[1]->name, "Chamber");
  ASSERT_TRUE(feeder->marker);
  EXPECT_TRUE(feeder->marker->is_template());

  EXPECT_TRUE(feeder->on_empty.invoke());
  EXPECT_EQ(feeder->info->pieces, 6);

  Object* placed = scene.find("Placed marker");
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->layer(), 8);
  EXPECT_EQ(placed->get_components<Test_Feeder>().size(), 1u) << "the entry set the copy's own component";
  EXPECT_EQ(placed->get_component<Test_Feeder>()->pieces, 3);
  EXPECT_EQ(placed->get_component<Test_Feeder>()->entrance.get(), placed->find_child("Tip"))
      << "a template's own reference follows the copy";
}

TEST(Content, SceneChangeAtEndOfFrameKeepsSurvivors) {
  testing::TestWorld world;
  world.engine().load_scene_now(0);
  Ref<Object> info(world.scene().find("Game_Info"));
  Ref<Object> colony(world.scene().find("Colony"));
  world.frames(1);

  world.engine().load_scene(1);
  EXPECT_EQ(world.engine().scene_index(), 0) << "nothing changes before the frame ends";
  EXPECT_TRUE(colony);
  world.frames(1);
  EXPECT_EQ(world.engine().scene_index(), 1);
  EXPECT_TRUE(info);
  EXPECT_FALSE(colony);
  EXPECT_NE(world.scene().find("Menu"), nullptr);
  EXPECT_EQ(world.scene().roots().size(), 2u);
}

// A content folder of three scenes: a start, a menu and a broken game.
class ScenesWithABrokenOne : public ::testing::Test {
 protected:
  ScenesWithABrokenOne() {
    const auto scenes = content_.path() / "scenes";
    std::filesystem::create_directories(scenes);
    write(scenes / "build_list.json", R"(["start", "menu", "broken"])");
    write(scenes / "start.json", R"({"objects": [{"name": "Title"}]})");
    write(scenes / "menu.json", R"({"objects": [{"name": "Menu"}]})");
    write(scenes / "broken.json", R"({"objects": [{"name": "Half", )");
  }
  static void write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }
  EngineSettings settings() const {
    EngineSettings s;
    s.content_dir = content_.path();
    s.data_dir = data_.path();
    s.log_to_file = false;
    return s;
  }
  testing::TempFolder content_;
  testing::TempFolder data_;
};

TEST_F(ScenesWithABrokenOne, ASceneThatCannotLoadInPlayBringsBackTheMenuWithAMessage) {
  Engine engine(settings());
  engine.load_scene_now(0);
  Log::instance().clear_recent();
  engine.load_scene(2);
  engine.run_frames(1);
  EXPECT_EQ(engine.scene_index(), 1);
  EXPECT_NE(engine.scene().find("Menu"), nullptr);
  Object* message = engine.scene().find("Scene load failure/Message");
  ASSERT_NE(message, nullptr);
  ASSERT_NE(message->get_component<Text>(), nullptr);
  EXPECT_EQ(message->get_component<Text>()->text, Engine::load_failure_message);
  EXPECT_TRUE(Log::instance().saw(LogLevel::error, "scene 2 cannot be loaded, back to the menu"));
  EXPECT_TRUE(Log::instance().saw(LogLevel::error, "broken.json:1:"));
  engine.run_frames(2);
  EXPECT_EQ(engine.scene().find("Half"), nullptr);
}

TEST_F(ScenesWithABrokenOne, ABrokenMenuEndsTheRunWithTheReason) {
  write(content_.path() / "scenes" / "menu.json", "{");
  Engine engine(settings());
  engine.load_scene_now(0);
  engine.load_scene(1);
  EXPECT_THROW(engine.run_frames(1), ContentError);
}

struct BrokenCase {
  const char* label;
  const char* text;
  const char* expected;  // must appear in the message
};

void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.label; }

class BrokenContent : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenContent, IsRefusedWithFileAndPlaceAndLeavesNothing) {
  testing::TestWorld world;
  world.scene().create("Existing");
  const BrokenCase& c = GetParam();
  try {
    ContentLoader::load_scene_text(world.scene(), world.engine().templates(), c.text, "broken.json");
    FAIL() << "loaded";
  } catch (const ContentError& error) {
    EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
  }
  EXPECT_EQ(world.scene().object_count(), 1u) << "nothing half-loaded";
  world.frames(1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContent,
    ::testing::Values(
        BrokenCase{"malformed", "{\n  \"objects\": [\n    { \"name\": \"A\", }\n  ]\n}", "broken.json:3:"},
        BrokenCase{"unknown_component",
                   R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Nope"}]}]})",
                   "broken.json: /objects/1/components/0/type: unknown component 'Nope'"},
        BrokenCase{"unknown_field", R"({"objects": [{"components": [{"type": "Test_Feeder", "piece": 1}]}]})",
                   "/objects/0/components/0/piece: component 'Test_Feeder' has no field 'piece'"},
        BrokenCase{"wrong_value", R"({"objects": [{"components": [{"type": "Test_Feeder", "pieces": "many"}]}]})",
                   "/objects/0/components/0/pieces: expected a whole number"},
        BrokenCase{
            "missing_reference",
            R"({"objects": [{"name": "A", "children": [{"components": [{"type": "Test_Feeder", "entrance": "A/Gone"}]}]}]})",
            "/objects/0/children/0/components/0/entrance: no object at path 'A/Gone'"},
        BrokenCase{"missing_template", R"({"objects": [{"template": "nothing"}]})", "no template named 'nothing'"},
        BrokenCase{"broken_template", R"({"objects": [{"template": "broken"}]})",
                   "broken.json: /components/0/no_such_field"},
        BrokenCase{
            "bad_handler",
            R"({"objects": [{"name": "A", "components": [{"type": "Test_Feeder", "on_empty": {"object": "A", "component": "Test_Feeder", "operation": "eat"}}]}]})",
            "has no operation 'eat'"},
        BrokenCase{"unknown_key", R"({"objects": [{"name": "A", "postion": [1, 2, 3]}]})",
                   "/objects/0/postion: an object has no key 'postion'"},
        BrokenCase{"bad_layer", R"({"objects": [{"layer": 40}]})", "/objects/0/layer"}),
    [](const ::testing::TestParamInfo<BrokenCase>& param_info) { return std::string(param_info.param.label); });

}  // namespace
}  // namespace fm
