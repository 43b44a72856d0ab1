#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "support/test_world.h"

namespace fm {
namespace {

struct Counter : Component {
  int* destroyed = nullptr;
  void on_destroy() override {
    if (destroyed) ++*destroyed;
  }
};

TEST(ObjectLifetime, DestroyedObjectLivesUntilEndOfFrameThenRefsReadEmpty) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  Object& parent = scene.create("Parent");
  Object& child = scene.create("Child", &parent);
  int destroyed = 0;
  child.add_component<Counter>().destroyed = &destroyed;
  world.frames(1);

  Ref<Object> parent_ref(parent);
  Ref<Counter> counter_ref(child.get_component<Counter>());
  std::vector<Ref<Object>> list{parent_ref, Ref<Object>(child)};

  destroy(parent);
  EXPECT_TRUE(parent_ref) << "still there until the frame ends";
  EXPECT_TRUE(parent.is_destroy_requested());
  EXPECT_EQ(scene.find("Parent/Child"), &child);

  scene.end_frame();
  EXPECT_FALSE(parent_ref);
  EXPECT_FALSE(counter_ref);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(scene.object_count(), 0u);
  EXPECT_EQ(list.size(), 2u) << "lists keep their dead entries";
  EXPECT_FALSE(list[1]);
  EXPECT_TRUE(list[1].was_set());
}

TEST(ObjectLifetime, EmptyObjectAndLoneComponentAreDestroyed) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  Ref<Object> empty(scene.create("Empty"));
  Object& holder = scene.create("Holder");
  Ref<Counter> counter(holder.add_component<Counter>());
  world.frames(1);

  destroy(*empty);
  destroy(*counter);
  world.frames(1);
  EXPECT_FALSE(empty);
  EXPECT_FALSE(counter);
  EXPECT_EQ(holder.get_component<Counter>(), nullptr);
  EXPECT_EQ(scene.object_count(), 1u);
}

TEST(ObjectLifetime, LookupByNameTagAndTypeFindsSubclasses) {
  struct Base : Component {};
  struct Derived : Base {};
  testing::TestWorld world;
  Scene& scene = world.scene();
  Object& a = scene.create("A");
  a.tag = "food_source";
  a.add_component<Derived>();
  Object& b = scene.create("B", &a);
  b.tag = "food_source";
  b.add_component<Base>();
  Object& hidden = scene.create("Hidden");
  hidden.add_component<Base>();
  hidden.set_active(false);

  EXPECT_EQ(scene.find("A/B"), &b);
  EXPECT_EQ(scene.find("Hidden"), nullptr);
  EXPECT_EQ(scene.find("Hidden", true), &hidden);
  EXPECT_EQ(scene.find_all_with_tag("food_source").size(), 2u);
  EXPECT_NE(a.get_component<Base>(), nullptr) << "a Derived is a Base";
  EXPECT_EQ(b.get_component<Derived>(), nullptr) << "a Base is no Derived";
  EXPECT_NE(b.get_component<Base>(), nullptr);
  EXPECT_EQ(scene.find_components<Base>().size(), 2u);
  EXPECT_EQ(scene.find_components<Base>(true).size(), 3u);
  EXPECT_EQ(a.get_component_in_children<Derived>(), a.get_component<Derived>());
  EXPECT_EQ(b.get_component_in_parent<Derived>(), a.get_component<Derived>());
  Object& copy = scene.instantiate(a, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  EXPECT_NE(copy.get_component<Derived>(), nullptr) << "a copy is what it was copied from";
  EXPECT_EQ(copy.get_component<Counter>(), nullptr);
}

}  // namespace
}  // namespace fm
