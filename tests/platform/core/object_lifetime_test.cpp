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

// A ticking component that notes, in a shared list, that it ticked.
struct TickLog : Component {
  std::vector<int>* ticks = nullptr;
  int number = 0;
  void tick() override { ticks->push_back(number); }
};

// Markers come and go a few a frame among many that stay: those that stay
// keep the order they were made in, in lookups and in their ticks, over
// frames in which the gaps are many enough to be closed up and in which
// they are not.
TEST(ObjectLifetime, ManyGoingAmongManyLeaveTheRestInOrderFoundAndTicking) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  std::vector<int> ticks;
  std::vector<Object*> objects;
  for (int i = 0; i < 600; ++i) {
    Object& o = scene.create("Object " + std::to_string(i));
    TickLog& log = o.add_component<TickLog>();
    log.ticks = &ticks;
    log.number = i;
    objects.push_back(&o);
  }
  world.frames(1);
  std::vector<int> alive;
  for (int i = 0; i < 600; ++i) alive.push_back(i);
  for (int round = 0; round < 6; ++round) {
    // Every fifth of those left goes; one more loses its ticking part alone.
    std::vector<int> left;
    for (size_t k = 0; k < alive.size(); ++k) {
      if (k % 5 == 1) {
        destroy(*objects[size_t(alive[k])]);
      } else {
        left.push_back(alive[k]);
      }
    }
    destroy(*objects[size_t(left.front())]->get_component<TickLog>());
    world.frames(1);
    alive = left;
    ticks.clear();
    world.frames(1);
    std::vector<int> seen;
    scene.for_each_object([&](Object& o) { seen.push_back(std::stoi(o.name.substr(7))); });
    ASSERT_EQ(seen, alive) << "round " << round;
    EXPECT_EQ(scene.object_count(), alive.size());
    EXPECT_EQ(ticks, std::vector<int>(alive.begin() + 1, alive.end())) << "round " << round;
    EXPECT_EQ(scene.find("Object " + std::to_string(alive.back())), objects[size_t(alive.back())]);
    EXPECT_EQ(scene.find("Object 1"), nullptr);
    EXPECT_EQ(scene.find_components<TickLog>().size(), alive.size() - 1);
    // The part that went alone is back on the next round's first object.
    TickLog& back = objects[size_t(alive.front())]->add_component<TickLog>();
    back.ticks = &ticks;
    back.number = alive.front();
    world.frames(1);
  }
}

// A half-loaded object thrown away takes only itself off the frame's
// destroy list: what game code destroyed earlier in the frame still hears
// of it at the frame's end.
TEST(ObjectLifetime, DiscardingLeavesOthersWaitingToBeDestroyed) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  int destroyed = 0;
  Object& doomed = scene.create("Doomed");
  doomed.add_component<Counter>().destroyed = &destroyed;
  world.frames(1);
  Object& half_loaded = scene.create("Half loaded");
  scene.create("Its child", &half_loaded);
  destroy(doomed);
  scene.discard(half_loaded);
  EXPECT_EQ(scene.find("Its child"), nullptr);
  EXPECT_EQ(scene.find("Doomed"), &doomed) << "until the frame ends";
  scene.end_frame();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(scene.object_count(), 0u);
}

}  // namespace
}  // namespace fm
