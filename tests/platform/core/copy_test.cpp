#include <gtest/gtest.h>

#include "platform/core/owned.h"
#include "platform/core/scene.h"
#include "support/test_world.h"

namespace fm {
namespace {

struct Mandibles : Component {};

struct Carrier : Component {
  float strength = 1.0f;
  Ref<Object> head;               // inside the tree
  Ref<Mandibles> mandibles;       // a component inside the tree
  Ref<Object> home;               // outside the tree
  std::vector<Ref<Object>> legs;  // a list of references inside the tree
};

struct CopyFixture : ::testing::Test {
  testing::TestWorld world;
  Object* home = nullptr;
  Object* prototype = nullptr;

  void SetUp() override {
    home = &world.scene().create("Nest");
    TemplateLibrary& templates = world.engine().templates();
    prototype = &templates.create("worker");
    Object& head = templates.create_child(*prototype, "Head");
    head.set_local_position({0, 0, 1});
    auto& mandibles = head.add_component<Mandibles>();
    auto& carrier = prototype->add_component<Carrier>();
    carrier.strength = 3.5f;
    carrier.head = head;
    carrier.mandibles = mandibles;
    carrier.home = *home;
    for (int i = 0; i < 2; ++i) carrier.legs.emplace_back(templates.create_child(*prototype, "Leg"));
  }
};

TEST_F(CopyFixture, DeepCopyRemapsInsideReferencesAndKeepsOutsideOnes) {
  Object& copy = world.scene().instantiate(*prototype, {5, 0, 0}, glm::quat(1, 0, 0, 0));
  auto* carrier = copy.get_component<Carrier>();
  ASSERT_NE(carrier, nullptr);
  EXPECT_EQ(carrier->strength, 3.5f);
  EXPECT_EQ(carrier->head.get(), copy.find_child("Head"));
  EXPECT_EQ(carrier->mandibles.get(), copy.find_child("Head")->get_component<Mandibles>());
  EXPECT_EQ(carrier->home.get(), home);
  ASSERT_EQ(carrier->legs.size(), 2u);
  EXPECT_EQ(carrier->legs[0]->parent(), &copy);
  EXPECT_NE(carrier->legs[0].get(), carrier->legs[1].get());
  EXPECT_EQ(copy.find_child("Head")->position(), glm::vec3(5, 0, 1));
  EXPECT_EQ(prototype->get_component<Carrier>()->head.get(), prototype->find_child("Head"))
      << "the template keeps its own references";
}

TEST_F(CopyFixture, CopyNameGetsTheSevenCharacterSuffix) {
  Object& copy = world.scene().instantiate(*prototype);
  EXPECT_EQ(copy.name, "worker(Clone)");
  EXPECT_EQ(copy.name.size() - prototype->name.size(), 7u);
  EXPECT_EQ(copy.find_child("Head")->name, "Head") << "only the root is renamed";
}

TEST_F(CopyFixture, CopiesAreIndependentAndLiveObjectsCopyToo) {
  Object& first = world.scene().instantiate(*prototype);
  first.get_component<Carrier>()->strength = 9.0f;
  Object& second = world.scene().instantiate(first);
  EXPECT_EQ(second.name, "worker(Clone)(Clone)");
  EXPECT_EQ(second.get_component<Carrier>()->strength, 9.0f);
  EXPECT_EQ(second.get_component<Carrier>()->head.get(), second.find_child("Head"));

  destroy(first);
  world.frames(1);
  EXPECT_TRUE(second.get_component<Carrier>()->head) << "a copy does not die with its source";
  EXPECT_EQ(world.scene().object_count(), 1u + 4u);
}

TEST(Copy, OwnedHelpersAreRebuiltByEachCopy) {
  struct Core {
    int steps = 0;
  };
  struct Brain : Component {
    Owned<Core> core;
    void on_create() override { core.emplace(); }
    void tick() override { ++core->steps; }
  };
  testing::TestWorld world;
  Object& first = world.scene().create("Ant");
  first.add_component<Brain>();
  world.frames(3);
  Object& second = world.scene().instantiate(first);
  EXPECT_FALSE(second.get_component<Brain>()->core) << "built in the copy's own creation hook";
  world.frames(1);
  EXPECT_EQ(second.get_component<Brain>()->core->steps, 1);
  EXPECT_EQ(first.get_component<Brain>()->core->steps, 4);
}

}  // namespace
}  // namespace fm
