#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "support/test_world.h"

namespace fm {
namespace {

// Records what the object it sits on was told.
struct ContactLog : Component {
  std::vector<Collider*> triggers;
  std::vector<Collision> collisions;
  void on_trigger_enter(Collider& other) override { triggers.push_back(&other); }
  void on_collision_enter(const Collision& c) override { collisions.push_back(c); }
};

template <class C>
C& add_collider(Object& o, bool trigger = false) {
  C& c = o.add_component<C>();
  c.is_trigger = trigger;
  return c;
}

Object& make_floor(Scene& scene, const glm::vec3& position = {0, -0.5f, 0}) {
  Object& floor = scene.create("Floor");
  floor.set_position(position);
  add_collider<BoxCollider>(floor).size = {40, 1, 40};
  return floor;
}

// A box of food `size` metres on a side with a body under gravity, let go at `at`.
RigidBody& falling_piece(Scene& scene, const glm::vec3& at, float size = 0.4f) {
  Object& piece = scene.create("Piece");
  piece.set_position(at);
  add_collider<BoxCollider>(piece).size = glm::vec3(size);
  return piece.add_component<RigidBody>();
}

TEST(TriggerContacts, FireOncePerOverlapOnBothObjectsAndAgainAfterSeparating) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  Object& marker = scene.create("Marker");
  marker.set_position({5, 0, 0});
  add_collider<SphereCollider>(marker, true).radius = 0.5f;
  auto& marker_log = marker.add_component<ContactLog>();
  auto& marker_second = marker.add_component<ContactLog>();
  Object& ant = scene.create("Ant");
  auto& sense = add_collider<SphereCollider>(ant, true);
  sense.radius = 1.0f;
  auto& ant_log = ant.add_component<ContactLog>();

  // Walk through the marker in small steps, away again, and back.
  const float path[] = {0, 2, 3.8f, 4.5f, 5, 5.5f, 6.2f, 9, 12, 9, 6, 5};
  std::vector<size_t> seen;
  for (float x : path) {
    ant.set_position({x, 0, 0});
    world.frames(1);
    seen.push_back(ant_log.triggers.size());
  }
  EXPECT_EQ(seen, (std::vector<size_t>{0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2}));
  ASSERT_EQ(ant_log.triggers.size(), 2u);
  EXPECT_EQ(ant_log.triggers[0]->object().name, "Marker");
  EXPECT_EQ(marker_log.triggers.size(), 2u) << "the other party hears of it too";
  EXPECT_EQ(marker_second.triggers.size(), 2u) << "every component of the object";
  EXPECT_EQ(marker_log.triggers[0], &sense);
}

TEST(TriggerContacts, SolidMoverMeetsTriggerAndShapesOtherThanSpheresCount) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  Object& spawner = scene.create("Spawner");
  spawner.set_position({0, 0, 4});
  add_collider<BoxCollider>(spawner, true).size = {2, 2, 2};
  auto& spawner_log = spawner.add_component<ContactLog>();
  Object& wall = scene.create("Wall");
  wall.set_position({0, 0, -4});
  add_collider<BoxCollider>(wall).size = {2, 2, 2};
  Object& player = scene.create("Player");
  auto& capsule = add_collider<CapsuleCollider>(player);
  capsule.radius = 0.4f;
  capsule.height = 1.6f;
  capsule.direction = 2;
  auto& player_log = player.add_component<ContactLog>();
  world.frames(1);
  for (float z : {1.0f, 2.0f, 2.5f, 3.0f}) {
    player.set_position({0, 0, z});
    world.frames(1);
  }
  // Capsule along z reaching 0.8 each way: it first touches the box (z >= 3) at z = 2.2.
  ASSERT_EQ(spawner_log.triggers.size(), 1u);
  EXPECT_EQ(spawner_log.triggers[0], &capsule);
  EXPECT_EQ(player_log.triggers.size(), 1u);
  player.set_position({0, 0, -2.5f});
  world.frames(2);
  EXPECT_EQ(player_log.triggers.size(), 1u) << "two solids make no trigger contact";
}

TEST(TriggerContacts, DisabledCollidersAndInactiveObjectsTakeNoPart) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  Object& off = scene.create("Off");
  off.set_position({2, 0, 0});
  auto& off_collider = add_collider<SphereCollider>(off, true);
  Object& hidden = scene.create("Hidden");
  hidden.set_position({4, 0, 0});
  add_collider<SphereCollider>(hidden, true);
  Object& ant = scene.create("Ant");
  add_collider<SphereCollider>(ant, true);
  auto& log = ant.add_component<ContactLog>();
  world.frames(1);
  off_collider.enabled = false;
  hidden.set_active(false);
  for (float x : {2.0f, 4.0f}) {
    ant.set_position({x, 0, 0});
    world.frames(1);
  }
  EXPECT_TRUE(log.triggers.empty());
  EXPECT_EQ(physics(scene).overlap_box({3, 0, 0}, {3, 1, 1}).size(), 1u) << "only the ant's sense";

  off_collider.enabled = true;
  hidden.set_active(true);
  for (float x : {2.0f, 4.0f}) {
    ant.set_position({x, 0, 0});
    world.frames(1);
  }
  EXPECT_EQ(log.triggers.size(), 2u);
}

// A sense that has crossed a great deal of ground (the grid gives the
// columns it left back, and now and then lays itself out again) still meets
// what it comes to, and what stayed behind is still there.
TEST(TriggerContacts, ASenseThatCrossedMuchGroundStillMeetsWhatItComesTo) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  Object& home = scene.create("Home marker");
  add_collider<SphereCollider>(home, true).radius = 0.3f;
  Object& far = scene.create("Far marker");
  far.set_position({595, 0, 60});
  add_collider<SphereCollider>(far, true).radius = 0.3f;
  Object& sense = scene.create("Sense");
  sense.set_position({0, 0, 20});
  add_collider<SphereCollider>(sense, true).radius = 1.0f;
  auto& log = sense.add_component<ContactLog>();
  world.frames(1);
  for (int row = 0; row < 60; ++row) {
    for (int step = 0; step < 120; ++step) {
      sense.set_position({float(step) * 5.0f, 0, 20.0f + float(row) * 5.0f});
      world.frames(1);
    }
  }
  ASSERT_EQ(log.triggers.size(), 1u) << "passed the far marker once on the way";
  EXPECT_EQ(log.triggers[0]->object().name, "Far marker");
  sense.set_position({0.5f, 0, 0});
  world.frames(1);
  ASSERT_EQ(log.triggers.size(), 2u);
  EXPECT_EQ(log.triggers[1]->object().name, "Home marker");
}

TEST(TriggerContacts, GrowingASphereMakesNewContacts) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  Object& carcass = scene.create("Carcass");
  auto& body = add_collider<SphereCollider>(carcass, true);
  body.radius = 0.2f;
  Object& ant = scene.create("Ant");
  ant.set_position({1.5f, 0, 0});
  add_collider<SphereCollider>(ant, true).radius = 0.5f;
  auto& log = ant.add_component<ContactLog>();
  world.frames(2);
  EXPECT_TRUE(log.triggers.empty());
  body.set_radius(1.2f);
  world.frames(1);
  EXPECT_EQ(log.triggers.size(), 1u);
}

TEST(TriggerContacts, ChangingAColliderInPlaceKeepsItsContacts) {
  enum Change { radius, kinematic, scale };
  for (const Change change : {radius, kinematic, scale}) {
    testing::TestWorld world;
    Scene& scene = world.scene();
    Object& piece = scene.create("Piece");
    auto& sphere = add_collider<SphereCollider>(piece, true);
    auto& body = piece.add_component<RigidBody>();
    body.use_gravity = false;
    Object& ant = scene.create("Ant");
    ant.set_position({0.8f, 0, 0});
    add_collider<SphereCollider>(ant, true).radius = 0.5f;
    auto& log = ant.add_component<ContactLog>();
    world.frames(2);
    ASSERT_EQ(log.triggers.size(), 1u);
    if (change == radius) sphere.set_radius(0.6f);
    if (change == kinematic) body.is_kinematic = true;
    if (change == scale) piece.set_local_scale(glm::vec3(1.2f));
    world.frames(2);
    EXPECT_EQ(log.triggers.size(), 1u) << "change " << change;
  }
}

TEST(Raycast, HitsTheNearestColliderOnTheMaskAndReportsWhere) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  make_floor(scene);
  Object& ant = scene.create("Ant");
  ant.set_position({0, 1, 0});
  ant.set_layer(layers::ants);
  add_collider<SphereCollider>(ant).radius = 0.5f;
  Object& hidden = scene.create("Hidden");
  hidden.set_position({0, 3, 0});
  hidden.set_layer(layers::no_raycast);
  add_collider<BoxCollider>(hidden);
  Object& sense = scene.create("Sense");
  sense.set_position({0, 5, 0});
  add_collider<SphereCollider>(sense, true);
  world.frames(1);
  PhysicsWorld& p = physics(scene);

  auto hit = p.raycast({0, 10, 0}, {0, -2, 0}, 20.0f);
  ASSERT_TRUE(hit) << "layer 2 and triggers are passed through";
  EXPECT_EQ(hit->collider->object().name, "Ant");
  EXPECT_NEAR(hit->point.y, 1.5f, 1e-3f);
  EXPECT_NEAR(hit->distance, 8.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);

  auto floor_only = p.raycast({0, 10, 0}, {0, -1, 0}, 20.0f, layer_mask({"Default"}));
  ASSERT_TRUE(floor_only);
  EXPECT_EQ(floor_only->collider->object().name, "Floor");
  EXPECT_NEAR(floor_only->point.y, 0.0f, 1e-3f);

  auto all = p.raycast({0, 10, 0}, {0, -1, 0}, 20.0f, layers::all);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->collider->object().name, "Hidden");

  EXPECT_FALSE(p.raycast({0, 10, 0}, {0, -1, 0}, 5.0f)) << "too short";
  EXPECT_FALSE(p.raycast({0, 10, 0}, {0, 0, 0}, 20.0f)) << "no direction";
  EXPECT_FALSE(p.raycast({0, 10, 0}, {0, -1, 0}, 0.0f)) << "no length";
  EXPECT_FALSE(p.raycast({0, 10, 0}, {0, -1, 0}, 20.0f, layer_mask({"nest"})));
}

// The player's bite target and a tap in the nest view cast from the camera
// to the far distance, across much ground, for ants' capsules.
TEST(Raycast, AFarRayAcrossTheGroundFindsTheNearestAnt) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  for (int i = 0; i < 5; ++i) {
    Object& ant = scene.create("Ant " + std::to_string(i));
    ant.set_layer(layers::ants);
    ant.set_position({30.0f + 25.0f * float(i), 0.3f, -20.0f - 25.0f * float(i)});
    ant.set_rotation(euler_degrees({90.0f, 0.0f, 0.0f}));
    add_collider<CapsuleCollider>(ant).radius = 0.3f;
  }
  world.frames(1);
  PhysicsWorld& p = physics(scene);
  const glm::vec3 eye{-470.0f, 0.3f, 480.0f};  // low over the ground, along the line of ants
  const glm::vec3 third{80.0f, 0.3f, -70.0f};
  auto hit = p.raycast(eye, third - eye, 1.0e6f, layers::bit(layers::ants));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name, "Ant 0") << "the first on the line, not the one aimed at";
  EXPECT_NEAR(hit->distance, glm::distance(eye, glm::vec3(30.0f, 0.3f, -20.0f)), 1.5f);
  auto past = p.raycast(third + glm::vec3(0, 5, 0), glm::vec3(0, -1, 0), 1.0e6f, layers::bit(layers::ants));
  ASSERT_TRUE(past);
  EXPECT_EQ(past->collider->object().name, "Ant 2");
  EXPECT_FALSE(p.raycast(eye, third - eye, 1.0e6f, layer_mask({"Default"})));
  EXPECT_FALSE(p.raycast(eye, glm::vec3(1, 0, 0), 1.0e6f)) << "a ray beside them all";
}

TEST(Raycast, SeesObjectsWhereGameCodeJustPutThem) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  Object& block = scene.create("Block");
  add_collider<BoxCollider>(block);
  world.frames(1);
  block.set_position({10, 0, 0});
  PhysicsWorld& p = physics(scene);
  EXPECT_FALSE(p.raycast({0, 5, 0}, {0, -1, 0}, 10.0f));
  EXPECT_TRUE(p.raycast({10, 5, 0}, {0, -1, 0}, 10.0f));
  destroy(block);
  world.frames(1);
  EXPECT_FALSE(p.raycast({10, 5, 0}, {0, -1, 0}, 10.0f));
  EXPECT_EQ(p.collider_count(), 0u);
}

TEST(OverlapBox, FindsWhatIsInsideOnTheMaskAndNothingElse) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  struct Place {
    const char* name;
    glm::vec3 position;
    int layer;
    bool trigger;
  };
  const Place places[] = {
      {"Wall", {0, 0, 0}, layers::nest, false},         {"Marker", {1.2f, 0, 0}, layers::pheromone, true},
      {"Far", {6, 0, 0}, layers::nest, false},          {"Other layer", {-1, 0, 0}, layers::builder, false},
      {"Corner", {2.3f, 1.3f, 0}, layers::nest, false},  // outside the turned box, inside its bounds
  };
  for (const Place& place : places) {
    Object& o = scene.create(place.name);
    o.set_position(place.position);
    o.set_layer(place.layer);
    add_collider<SphereCollider>(o, place.trigger).radius = 0.3f;
  }
  world.frames(1);
  auto names = [](const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->object().name);
    std::sort(out.begin(), out.end());
    return out;
  };
  const glm::quat turned = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
  const uint32_t mask = layer_mask({"nest", "pheromone"});
  EXPECT_EQ(names(physics(scene).overlap_box({0.8f, 0, 0}, {1.2f, 0.3f, 0.3f}, turned, mask)),
            (std::vector<std::string>{"Marker", "Wall"}));
  EXPECT_EQ(names(physics(scene).overlap_box({0, 0, 0}, {3, 3, 3}, glm::quat(1, 0, 0, 0), layer_mask({"builder"}))),
            (std::vector<std::string>{"Other layer"}));
  EXPECT_TRUE(physics(scene).overlap_box({0, 0, 0}, {0, 1, 1}).empty()) << "a box of no size holds nothing";
}

TEST(RigidBodies, ReleasedPieceFallsLandsAndRestsAndTellsOfTheCollision) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  make_floor(scene);
  Object& piece = falling_piece(scene, {0, 3, 0}).object();
  auto& log = piece.add_component<ContactLog>();
  world.frames(100);
  EXPECT_NEAR(piece.position().y, 0.2f, 0.03f);
  EXPECT_NEAR(piece.position().x, 0.0f, 0.05f);
  ASSERT_EQ(log.collisions.size(), 1u) << "landing is one contact, not one per step";
  EXPECT_EQ(log.collisions[0].other->object().name, "Floor");
  EXPECT_GT(log.collisions[0].normal.y, 0.9f) << "points from the floor to the piece";
  const float rested = piece.position().y;
  world.frames(20);
  EXPECT_NEAR(piece.position().y, rested, 1e-3f);
}

TEST(RigidBodies, HeldPieceMovesWithItsHolderAndFallsWhenReleased) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  make_floor(scene);
  Object& ant = scene.create("Ant");
  ant.set_position({0, 1, 0});
  Object& mandibles = scene.create("Mandibles", &ant);
  mandibles.set_local_position({0, 0.5f, 0.5f});
  Object& piece = scene.create("Piece");
  piece.set_position({3, 0.2f, 0});
  add_collider<SphereCollider>(piece).radius = 0.2f;
  auto& body = piece.add_component<RigidBody>();
  world.frames(2);

  // Picking up: kinematic without gravity, parented to the mandibles.
  body.use_gravity = false;
  body.is_kinematic = true;
  piece.set_position(mandibles.position());
  piece.set_parent(&mandibles);
  for (int i = 1; i <= 30; ++i) {
    ant.set_position({0, 1, 0.2f * float(i)});
    world.frames(1);
  }
  EXPECT_NEAR(piece.position().z, 6.5f, 1e-3f);
  EXPECT_NEAR(piece.position().y, 1.5f, 1e-3f) << "a kinematic body does not fall";
  auto hit = physics(scene).raycast({0, 5, 6.5f}, {0, -1, 0}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name, "Piece") << "the body went along with its object";

  // Putting down: unparented, lifted, dynamic with gravity.
  piece.set_parent(nullptr);
  piece.translate({0, 2, 0});
  body.use_gravity = true;
  body.is_kinematic = false;
  world.frames(120);
  EXPECT_NEAR(piece.position().y, 0.2f, 0.03f);
  EXPECT_NEAR(piece.position().z, 6.5f, 0.1f);
}

// However hard a body is struck, it keeps to the world's speed limit and is
// never thrown out of the world in one step.
TEST(RigidBodies, KeepToTheSpeedLimitAndAreNeverThrownOutOfTheWorld) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  make_floor(scene);
  RigidBody& body = falling_piece(scene, {0, 0.2f, 0});
  body.mass = 0.1f;
  const Object& piece = body.object();
  world.frames(5);
  body.add_impulse({5000.0f, 800.0f, 0.0f});
  const float limit = physics(scene).settings().max_body_speed;
  glm::vec3 last = piece.position();
  for (int i = 0; i < 50; ++i) {
    world.frames(1);
    EXPECT_LE(glm::distance(piece.position(), last), limit * 0.02f + 0.01f) << "frame " << i;
    last = piece.position();
  }
}

// Pieces dropped on one spot, as foragers drop food in the food chamber,
// where nest workers walk among them.
TEST(RigidBodies, PiecesThatDoNotMeetBodiesLieSideBySideAndEachRests) {
  for (const bool meet : {true, false}) {
    SCOPED_TRACE(meet ? "meeting bodies" : "passing through bodies");
    testing::TestWorld world;
    Scene& scene = world.scene();
    make_floor(scene);
    std::vector<Object*> pieces;
    for (int i = 0; i < 2; ++i) {
      RigidBody& body = falling_piece(scene, {0, 1.0f + 0.6f * float(i), 0});
      body.collides_with_bodies = meet;
      pieces.push_back(&body.object());
    }
    world.frames(250);
    EXPECT_NEAR(pieces[0]->position().y, 0.2f, 0.03f);
    EXPECT_NEAR(pieces[1]->position().y, meet ? 0.6f : 0.2f, 0.05f) << (meet ? "on top" : "on the floor");
    for (Object* p : pieces) EXPECT_TRUE(p->get_component<RigidBody>()->is_sleeping());
    if (meet) continue;
    // An ant walks through the store: the pieces stay where they lie, asleep.
    Object& ant = scene.create("Ant");
    ant.set_layer(layers::ants);
    ant.set_position({-3, 0.3f, 0});
    add_collider<CapsuleCollider>(ant).radius = 0.3f;
    for (int i = 0; i < 60; ++i) {
      ant.translate({0.1f, 0, 0});
      world.frames(1);
    }
    for (Object* p : pieces) {
      EXPECT_TRUE(p->get_component<RigidBody>()->is_sleeping());
      EXPECT_NEAR(p->position().x, 0.0f, 0.01f);
    }
    // Another piece dropped onto the store falls through to the floor
    // without waking the ones already lying there.
    RigidBody& dropped = falling_piece(scene, {0.1f, 1.0f, 0});
    dropped.collides_with_bodies = false;
    for (int i = 0; i < 40; ++i) {
      world.frames(1);
      for (Object* p : pieces) EXPECT_TRUE(p->get_component<RigidBody>()->is_sleeping()) << "frame " << i;
    }
    EXPECT_NEAR(dropped.object().position().y, 0.2f, 0.03f);
  }
}

// A thin cave floor: one quad of a mesh.
Object& make_thin_floor(Scene& scene) {
  Object& floor = scene.create("Floor");
  floor.set_position({0, 120, 0});
  floor.add_component<MeshCollider>().set_mesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
  return floor;
}

// A thin cave floor (one quad of a mesh) with a piece lying on it.
struct PieceOnThinFloor {
  testing::TestWorld world;
  Scene& scene = world.scene();
  Object* floor = &make_thin_floor(scene);
  RigidBody* body = &falling_piece(scene, {1, 121, 0}, 0.3f);
  Object& piece = body->object();

  PieceOnThinFloor() {
    body->mass = 0.1f;
    world.frames(100);
  }
};

TEST(RigidBodies, APieceThatFellThroughItsFloorIsPutBackOnIt) {
  PieceOnThinFloor room;
  ASSERT_NEAR(room.piece.position().y, 120.15f, 0.03f);
  Log::instance().clear_recent();
  // The floor is made anew (as a cave's is when it is dug) a moment after
  // the old one went: the piece has dropped below it, as one pressed
  // through a seam by a heap does.
  room.scene.destroy(*room.floor);
  room.world.frames(15);
  room.floor = &make_thin_floor(room.scene);
  room.world.frames(1);
  ASSERT_LT(room.piece.position().y, 120.0f);
  room.world.frames(120);
  EXPECT_NEAR(room.piece.position().y, 120.15f, 0.05f) << "back on the floor, not falling for ever";
  EXPECT_NEAR(room.piece.position().x, 1.0f, 0.05f) << "below where it was put down";
  EXPECT_TRUE(Log::instance().saw(LogLevel::warning, "'Piece' fell out of the world"));
  room.world.frames(150);
  EXPECT_TRUE(room.body->is_sleeping()) << "and it rests there";
}

TEST(RigidBodies, APieceWhoseFloorIsGoneWaitsWhereItWasPutDownOnceFallenOutOfTheWorld) {
  PieceOnThinFloor room;
  room.scene.destroy(*room.floor);
  room.world.frames(40);
  EXPECT_LT(room.piece.position().y, 118.0f) << "its ground gone, it falls";
  room.world.frames(200);
  EXPECT_NEAR(room.piece.position().y, 121.0f, 0.01f);
  EXPECT_TRUE(room.body->is_sleeping()) << "it does not fall for the rest of the game";
}

// A heap of pieces on a slope, as stored food lies in a chamber.
struct RestingPieces {
  testing::TestWorld world;
  Scene& scene = world.scene();
  Object& slope = scene.create("Slope");
  std::vector<Object*> pieces;
  std::vector<RigidBody*> bodies;

  RestingPieces() {
    slope.set_position({0, -0.5f, 0});
    slope.set_euler_angles({8, 0, 0});
    add_collider<BoxCollider>(slope).size = {40, 1, 40};
    for (int i = 0; i < 6; ++i) {
      bodies.push_back(&falling_piece(scene, {1.5f * float(i % 3 - 1), 1.5f, 1.5f * float(i / 3)}));
      pieces.push_back(&bodies.back()->object());
    }
  }
  int sleeping() const {
    return int(std::count_if(bodies.begin(), bodies.end(), [](const RigidBody* b) { return b->is_sleeping(); }));
  }
};

TEST(RigidBodies, RestingPiecesFallAsleepAndStayAsleepWhereTheyLay) {
  RestingPieces heap;
  heap.world.frames(250);
  ASSERT_EQ(heap.sleeping(), 6) << "five seconds on a gentle slope";
  std::vector<glm::vec3> rested;
  for (Object* p : heap.pieces) rested.push_back(p->position());
  heap.world.frames(100);
  EXPECT_EQ(heap.sleeping(), 6) << "writing a step's result back to the object does not wake the body";
  for (size_t i = 0; i < rested.size(); ++i) EXPECT_EQ(heap.pieces[i]->position(), rested[i]);
}

TEST(RigidBodies, SleepingPiecesWakeWhenPushedMovedTouchedOrLeftWithoutGround) {
  RestingPieces heap;
  heap.world.frames(250);
  ASSERT_EQ(heap.sleeping(), 6);

  heap.bodies[0]->add_impulse({0, 0, 0.5f});
  heap.world.frames(1);
  EXPECT_FALSE(heap.bodies[0]->is_sleeping()) << "pushed";

  heap.pieces[1]->translate({0, 1, 0});
  heap.world.frames(1);
  EXPECT_FALSE(heap.bodies[1]->is_sleeping()) << "moved by game code";

  // An ant (a capsule without a body, moved by game code) walks into one.
  Object& ant = heap.scene.create("Ant");
  const glm::vec3 target = heap.pieces[4]->position();
  ant.set_position(target + glm::vec3(-3, 0.3f, 0));
  add_collider<CapsuleCollider>(ant).radius = 0.3f;
  for (int i = 0; i < 30 && heap.bodies[4]->is_sleeping(); ++i) {
    ant.translate({0.1f, 0, 0});
    heap.world.frames(1);
  }
  EXPECT_FALSE(heap.bodies[4]->is_sleeping()) << "touched by a walking ant";
  heap.world.frames(1);
  EXPECT_TRUE(heap.bodies[5]->is_sleeping()) << "the one nobody came near sleeps on";

  heap.scene.destroy(heap.slope);
  heap.world.frames(30);
  EXPECT_LT(heap.pieces[5]->position().y, -1.0f) << "its ground gone, it falls";
}

TEST(RigidBodies, BodyWithGravityOffFloats) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  Object& piece = scene.create("Piece");
  piece.set_position({0, 3, 0});
  add_collider<SphereCollider>(piece);
  piece.add_component<RigidBody>().use_gravity = false;
  world.frames(30);
  EXPECT_NEAR(piece.position().y, 3.0f, 1e-4f);
}

TEST(BadInput, MeshWithoutTrianglesIsRefusedWithAMessage) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  Log::instance().clear_recent();
  Object& empty = scene.create("Empty");
  empty.add_component<MeshCollider>();
  Object& broken = scene.create("Broken");
  broken.add_component<MeshCollider>().set_mesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
  world.frames(2);
  EXPECT_TRUE(Log::instance().saw(LogLevel::error, "mesh collider on 'Empty' has no triangles"));
  EXPECT_TRUE(Log::instance().saw(LogLevel::error, "'Broken': index 2 is past its 2 vertices"));
  EXPECT_FALSE(physics(scene).raycast({0, 5, 0}, {0, -1, 0}, 10.0f));
}

TEST(MeshColliders, RaysAndBodiesMeetTheTriangles) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  Object& ramp = scene.create("Ramp");
  ramp.set_local_scale({2, 2, 2});
  // A quad rising from y = 0 at z = -2 to y = 2 at z = 2 (before the scale).
  ramp.add_component<MeshCollider>().set_mesh({{-2, 0, -2}, {2, 0, -2}, {2, 2, 2}, {-2, 2, 2}}, {0, 2, 1, 0, 3, 2});
  world.frames(1);
  auto hit = physics(scene).raycast({0, 10, 0}, {0, -1, 0}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 2.0f, 1e-3f);
  EXPECT_NEAR(glm::dot(hit->normal, glm::normalize(glm::vec3(0, 2, -1))), 1.0f, 1e-3f);
}

TEST(PhysicsDebugDraw, OutlinesEveryColliderTakingPart) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  make_floor(scene);
  add_collider<SphereCollider>(scene.create("Sense"), true);
  world.frames(1);
  DebugDraw draw;
  physics(scene).debug_draw(draw);
  EXPECT_EQ(draw.lines.size(), 24u) << "twelve edges for each of the two";
}

}  // namespace
}  // namespace fm
