#include "platform/physics/contact_grid.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "support/test_world.h"

namespace fm {
namespace {

struct EnterLog : Component {
  std::vector<std::string> met;
  void on_trigger_enter(Collider& other) override { met.push_back(other.object().name); }
};

// An ant as the game has them: a solid capsule and a trigger sense, scaled.
Object& make_ant(Scene& scene, const std::string& name, float scale) {
  Object& ant = scene.create(name);
  ant.set_local_scale(glm::vec3(scale));
  auto& capsule = ant.add_component<CapsuleCollider>();
  capsule.radius = 0.2f;
  capsule.height = 1.0f;
  capsule.direction = 2;
  auto& sense = ant.add_component<SphereCollider>();
  sense.is_trigger = true;
  sense.radius = 2.0f;
  ant.add_component<EnterLog>();
  return ant;
}

const std::vector<std::string>& met(Object& o) {
  static const std::vector<std::string> nothing;
  const EnterLog* log = o.get_component<EnterLog>();
  return log ? log->met : nothing;
}

// The ground rises 1 m for every 2 m along x, as on the hill by the nest.
glm::vec3 on_slope(float x, float z) { return {x, 0.5f * x, z}; }

// Two ants walk towards each other along a slope, pass and part, then come
// back; each step both have moved. The columns are 4 m wide: the cases
// cross their borders at different places, with small and big ants.
TEST(TriggerContacts, TwoMovingAntsMeetOnceEachTimeTheyComeTogether) {
  struct Case {
    const char* what;
    float z;      // of the walk, across the column borders at 0, 4, 8...
    float scale;  // of both ants
  };
  const Case cases[] = {
      {"on a column border", 4.0f, 1.0f},
      {"just off a border", 3.95f, 1.0f},
      {"big ants, whose senses cover several columns", 1.0f, 3.2f},
  };
  for (const Case& c : cases) {
    testing::TestWorld world;
    Scene& scene = world.scene();
    Object& a = make_ant(scene, "A", c.scale);
    Object& b = make_ant(scene, "B", c.scale);
    // Apart, together, apart again, together again.
    const float gaps[] = {40, 30, 12, 4, 1, 0, 3, 20, 40, 20, 6, 0};
    std::vector<size_t> heard;
    for (float gap : gaps) {
      a.set_position(on_slope(10.0f - gap / 2, c.z));
      b.set_position(on_slope(10.0f + gap / 2, c.z + 0.3f));
      world.frames(1);
      heard.push_back(met(a).size());
    }
    // Three pairs meet when the ants are together: the senses, and each
    // sense with the other's capsule (two solids make no contact). Each
    // ant hears of each pair once a meeting.
    EXPECT_EQ(heard[5], 3u) << c.what;
    EXPECT_EQ(heard[7], 3u) << c.what << ": nothing new while parting";
    EXPECT_EQ(heard.back(), 6u) << c.what;
    EXPECT_EQ(met(b).size(), 6u) << c.what;
    for (const std::string& name : met(a)) EXPECT_EQ(name, "B") << c.what;
  }
}

// In the nest, tunnels run under the surface and under each other: a sense
// meets what lies on its own level, not what lies in the same columns above
// or below it.
TEST(TriggerContacts, ASenseInANestTunnelMeetsOnlyWhatIsOnItsLevel) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  Object& floor = scene.create("Tunnel floor");
  floor.set_position({0, -6.5f, 0});
  floor.add_component<BoxCollider>().size = {40, 1, 2};
  const auto marker = [&](const char* name, glm::vec3 at) {
    Object& m = scene.create(name);
    m.set_position(at);
    auto& sphere = m.add_component<SphereCollider>();
    sphere.is_trigger = true;
    sphere.radius = 0.3f;
  };
  marker("Surface marker", {6, 0, 0});
  marker("Tunnel marker", {12, -6, 0});
  marker("Deeper tunnel marker", {18, -12, 0});
  Object& ant = make_ant(scene, "Ant", 1.0f);
  for (float x = 0; x <= 24; x += 0.5f) {
    ant.set_position({x, -6, 0});
    world.frames(1);
  }
  // The sense and the capsule each meet the tunnel's marker; the sense
  // touches the tunnel floor too.
  EXPECT_EQ(met(ant), (std::vector<std::string>{"Tunnel floor", "Tunnel marker", "Tunnel marker"}));
}

// The table that finds columns is laid over the ground now covered; over
// very sparse ground one bucket takes in columns far apart. A sense there
// still meets what it comes to, once, and nothing that shares its bucket.
TEST(TriggerContacts, FarApartCollidersSharingABucketAreToldApart) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  const auto marker = [&](const std::string& name, glm::vec3 at) {
    Object& m = scene.create(name);
    m.set_position(at);
    auto& sphere = m.add_component<SphereCollider>();
    sphere.is_trigger = true;
    sphere.radius = 0.3f;
  };
  // 1,024 m apart: columns whose low bits are alike.
  for (int i = 0; i < 4; ++i) marker("Marker " + std::to_string(i), {1024.0f * float(i), 0, 0});
  marker("Far outpost", {100000, 0, 100000});
  Object& ant = make_ant(scene, "Ant", 1.0f);
  for (int i = 0; i < 4; ++i) {
    for (float x : {-10.0f, -1.0f, 0.0f, 1.0f}) {
      ant.set_position({1024.0f * float(i) + x, 0, 0});
      world.frames(1);
    }
  }
  // The sense, then the capsule.
  EXPECT_EQ(met(ant), (std::vector<std::string>{"Marker 0", "Marker 0", "Marker 1", "Marker 1", "Marker 2", "Marker 2",
                                                "Marker 3", "Marker 3"}));
}

// A trigger over a very wide area (a nest's whole territory) sits on the
// side list; a sense walking into it, and out and in again, is told each time.
TEST(TriggerContacts, AnAreaWiderThanManyColumnsIsMetOnEntering) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  Object& area = scene.create("Territory");
  area.set_position({0, 0, 0});
  auto& box = area.add_component<BoxCollider>();
  box.is_trigger = true;
  box.size = {200, 10, 200};
  area.add_component<EnterLog>();
  Object& ant = make_ant(scene, "Ant", 2.0f);
  for (float x : {150.0f, 120.0f, 90.0f, 0.0f, -90.0f, -150.0f, -90.0f}) {
    ant.set_position({x, 0, 30});
    world.frames(1);
  }
  // Its sense and its capsule each enter the territory twice.
  EXPECT_EQ(met(ant).size(), 4u);
  EXPECT_EQ(met(area).size(), 4u);
}

// Game code asks for what is in a box between steps (a dropped body looks
// for the ants around it): triggers moved since the last step are found
// where they are now, not where the step left them.
TEST(TriggerContacts, ABoxQueryBetweenStepsSeesTriggersWhereTheyNowAre) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  Object& comer = make_ant(scene, "Comer", 1.0f);
  comer.set_position({40, 0, 0});
  Object& goer = make_ant(scene, "Goer", 1.0f);
  goer.set_position({0, 0, 0});
  world.frames(1);
  comer.set_position({1, 0, 0});
  goer.set_position({-40, 0, 0});
  std::vector<std::string> in_box;
  for (Collider* c : physics(scene).overlap_box({0, 0, 0}, {3, 3, 3})) in_box.push_back(c->object().name);
  EXPECT_EQ(in_box, (std::vector<std::string>{"Comer", "Comer"})) << "its capsule and its sense";
}

// Markers and stored food lie still for long stretches and are laid out
// apart from what moves; one that is moved again is met where it now is,
// and no longer where it lay.
TEST(TriggerContacts, WhatLayStillAndThenMovedIsMetWhereItNowIs) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  std::vector<Object*> markers;
  for (int i = 0; i < 40; ++i) {
    Object& m = scene.create("Marker " + std::to_string(i));
    m.set_position({float(i) * 10.0f, 0, 0});
    auto& sphere = m.add_component<SphereCollider>();
    sphere.is_trigger = true;
    sphere.radius = 0.3f;
    markers.push_back(&m);
  }
  Object& ant = make_ant(scene, "Ant", 1.0f);
  // Long enough for the markers to count as lying still.
  for (int frame = 0; frame < 300; ++frame) {
    ant.set_position({float(frame % 2), 0, 50});
    world.frames(1);
  }
  // Half of them are carried 5 m aside: more than the still layout can
  // blank out before it is made again.
  for (int i = 0; i < 40; i += 2) markers[size_t(i)]->set_position({float(i) * 10.0f, 0, 5});
  for (int i = 0; i < 40; ++i) {
    for (float z : {-10.0f, 0.0f, -10.0f, 5.0f, -10.0f}) {
      ant.set_position({float(i) * 10.0f, 0, z});
      world.frames(1);
    }
  }
  std::vector<std::string> expected;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "Marker " + std::to_string(i);
    // The sense and the capsule each meet it, at z 5 if it was moved, else at 0.
    expected.insert(expected.end(), {name, name});
  }
  EXPECT_EQ(met(ant), expected);
}

// Markers lie still long enough to rest; one is then taken out and put in
// again under its number elsewhere, another moves on. Each is found once,
// where it now is, while it moves and once it rests again.
TEST(ContactGrid, WhatRestedAndCameBackIsFoundOnceWhereItIs) {
  ContactGrid grid(4.0f);
  const auto place = [&grid](int id, glm::vec3 at) {
    ContactEntry e;
    e.id = id;
    e.center = at;
    e.radius = 0.5f;
    e.owner = uint32_t(id);
    e.trigger = 1;
    grid.set(e, Bounds{at - glm::vec3(0.5f), at + glm::vec3(0.5f)});
  };
  const auto builds = [&](int count) {
    for (int i = 0; i < count; ++i) {
      place(1000, {float(i % 2), 0, -40});  // an ant that walks on: the grid keeps changing
      grid.build();
    }
  };
  const auto found_near = [&grid](glm::vec3 at) {
    std::vector<int> ids;
    grid.query(Bounds{at - glm::vec3(1.0f), at + glm::vec3(1.0f)}, [&](const ContactEntry& e) {
      if (e.id >= 0 && e.id != 1000) ids.push_back(e.id);
    });
    return ids;
  };
  for (int id = 0; id < 100; ++id) place(id, {float(id) * 6.0f, 0, 0});
  builds(200);
  grid.remove(5);
  place(5, {30.0f, 0, 20.0f});
  place(7, {42.0f, 0, 20.0f});
  for (int rounds : {1, 200}) {
    builds(rounds);
    EXPECT_EQ(found_near({30.0f, 0, 20.0f}), std::vector<int>{5});
    EXPECT_EQ(found_near({42.0f, 0, 20.0f}), std::vector<int>{7});
    EXPECT_TRUE(found_near({30.0f, 0, 0}).empty());
    EXPECT_TRUE(found_near({42.0f, 0, 0}).empty());
    EXPECT_EQ(found_near({36.0f, 0, 0}), std::vector<int>{6});
  }
}

// Memory follows the colliders now present: once a crowd far off is gone,
// the grid's arrays shrink back.
TEST(ContactGrid, GivesBackTheMemoryOfCollidersThatLeft) {
  ContactGrid grid(4.0f);
  const auto entry_at = [](int id, glm::vec3 centre) {
    ContactEntry e;
    e.id = id;
    e.center = centre;
    e.radius = id % 7 == 0 ? 5.0f : 0.5f;  // some cover several columns
    e.owner = uint32_t(id);
    e.trigger = 1;
    return e;
  };
  for (int id = 0; id < 20000; ++id) {
    const glm::vec3 at{float(id % 200) * 10.0f, 0, float(id / 200) * 10.0f};
    grid.set(entry_at(id, at), Bounds{at - glm::vec3(5.0f), at + glm::vec3(5.0f)});
  }
  grid.build();
  const size_t crowded = grid.bytes_held();
  for (int id = 100; id < 20000; ++id) grid.remove(id);
  grid.build();
  EXPECT_LT(grid.bytes_held() * 4, crowded);
  int seen = 0;
  grid.query(Bounds{glm::vec3(-1.0f), glm::vec3(1.0f)}, [&](const ContactEntry&) { ++seen; });
  EXPECT_EQ(seen, 1) << "what is left is still found";
}

}  // namespace
}  // namespace fm
