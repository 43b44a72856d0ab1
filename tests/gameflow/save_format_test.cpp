#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "gameflow/save_text.h"
#include "gameflow/saved_world.h"

namespace fm {
namespace {

TEST(SaveNumbers, AreWrittenWithADotAndSevenDigitsAndReadWithADotOrAComma) {
  EXPECT_EQ(format_float(12.5f), "12.5");
  EXPECT_EQ(format_float(468.92f), "468.92");
  EXPECT_EQ(format_float(-11.495f), "-11.495");
  EXPECT_EQ(format_float(1.0f / 3.0f), "0.3333333");
  EXPECT_EQ(format_float(0.0f), "0");
  EXPECT_EQ(format_float(12345678.0f), "1.234568e+07");
  EXPECT_EQ(parse_float("12,5"), 12.5f);
  EXPECT_EQ(parse_float("12.5"), 12.5f);
  EXPECT_EQ(parse_float("1.234568e+07"), 12345680.0f);
  for (const char* bad : {"", " 1", "1 ", "1.2.3x", "abc", "inf", "nan", "1e39", "--1", "+1"}) {
    EXPECT_FALSE(parse_float(bad)) << bad;
  }
  EXPECT_EQ(parse_int("1"), 1);
  for (const char* bad : {"", "1.0", "x", "99999999999", " 1"}) EXPECT_FALSE(parse_int(bad)) << bad;
  EXPECT_EQ(parse_flag("tRuE"), true);
  EXPECT_EQ(parse_flag("False"), false);
  EXPECT_FALSE(parse_flag("1"));
}

TEST(SaveNumbers, ReadBackToTheSameTextForEveryFloatOfAWideSample) {
  // Saving a loaded world must give the same bytes, so seven digits must
  // come back as the float that prints them.
  std::mt19937 random(7);
  std::uniform_int_distribution<uint32_t> bits(0, 0x7f7fffffu);
  for (int i = 0; i < 200000; ++i) {
    uint32_t pattern = bits(random);
    float value;
    std::memcpy(&value, &pattern, sizeof value);
    const std::string once = format_float(i % 2 ? value : -value);
    const auto back = parse_float(once);
    ASSERT_TRUE(back) << once;
    ASSERT_EQ(format_float(*back), once);
  }
}

SavedObject object(std::string tag, glm::vec3 p) {
  SavedObject o;
  o.tag = std::move(tag);
  o.position = p;
  return o;
}

// A save with a line of every kind.
SavedWorld reference_world() {
  SavedWorld world;
  world.is_sandbox_mode = 1;
  SavedObject player = object("p", {481.5f, 113.25f, 18.0f});
  player.energy = 0.75f;
  world.objects.push_back(player);
  SavedObject queen = object("q", {468.92f, 121.207f, -11.495f});
  queen.caste = 1;
  world.objects.push_back(queen);
  for (const auto& [tag, caste] : {std::pair{"a", 1}, {"aq", 1}, {"am", 0}, {"a", 0}}) {
    SavedObject ant = object(tag, {470.125f, 120.5f, -3.25f});
    ant.caste = caste;
    world.objects.push_back(ant);
  }
  SavedObject larva = object("l", {466.0f, 119.0f, -20.0f});
  larva.growth = 0.4f;
  larva.food = 1.2f;
  world.objects.push_back(larva);
  for (const char* tag : {"fa", "fp", "fb", "e"}) world.objects.push_back(object(tag, {1.5f, 2.5f, 3.5f}));
  SavedObject open = object("n", {450.0f, 118.0f, -30.0f});
  open.cave = "Closed cave";
  open.active = true;
  world.objects.push_back(open);
  SavedObject closed = open;
  closed.active = false;
  closed.wall_scales = {{1, 2, 3}, {0.5f, 0.5f, 0.5f}, {4, 4, 0.25f}};
  world.objects.push_back(closed);
  return world;
}

TEST(SaveLines, HaveTheFieldsOfEachKindAndReadBackToTheSameLines) {
  const std::vector<std::string> lines = write_save_lines(reference_world());
  EXPECT_EQ(lines[0], "2;1");
  EXPECT_EQ(lines[1], "p;481.5;113.25;18;0.75");
  EXPECT_EQ(lines[2], "q;468.92;121.207;-11.495;1");
  EXPECT_EQ(lines[5], "am;470.125;120.5;-3.25;0");
  EXPECT_EQ(lines[7], "l;466;119;-20;0.4;1.2");
  EXPECT_EQ(lines[12], "n;450;118;-30;Closed cave;True");
  EXPECT_EQ(split_fields(lines[13]).size(), 15u) << "a closed cave with three walls";
  const SaveReading reading = read_save_lines(lines);
  ASSERT_TRUE(reading.world) << reading.problem.describe();
  EXPECT_EQ(write_save_lines(*reading.world), lines);
  EXPECT_FLOAT_EQ(reading.world->objects[6].growth, 0.4f);
  EXPECT_FLOAT_EQ(reading.world->objects[6].food, 1.2f);
}

TEST(SaveLines, TheHeaderIsNeverAnObjectAndUnknownTagsAreSkipped) {
  const SaveReading reading = read_save_lines({"2;0", "p;1;2;3;1", "zz;1;2;3;anything", "e;4;5;6"});
  ASSERT_TRUE(reading.world);
  ASSERT_EQ(reading.world->objects.size(), 2u);
  EXPECT_EQ(reading.world->objects[0].tag, "p");
  EXPECT_EQ(reading.world->objects[1].line, 4u);
}

// The queen's feeding is a third header field, only there when it is on:
// saves without it, older ones too, load with it off.
TEST(SaveLines, TheQueenFedOptionIsAThirdHeaderFieldThatOtherSavesLack) {
  SavedWorld world;
  EXPECT_EQ(write_save_lines(world).front(), "2;0");
  world.queen_fed = true;
  const std::vector<std::string> lines = write_save_lines(world);
  EXPECT_EQ(lines.front(), "2;0;True");
  const SaveReading fed = read_save_lines(lines);
  ASSERT_TRUE(fed.world);
  EXPECT_TRUE(fed.world->queen_fed);
  EXPECT_EQ(write_save_lines(*fed.world), lines);
  const SaveReading old = read_save_lines({"2;1", "p;1;2;3;1"});
  ASSERT_TRUE(old.world);
  EXPECT_FALSE(old.world->queen_fed);
}

TEST(SaveLines, ADamagedLineRefusesTheWholeSaveNamingTheLine) {
  struct Case {
    std::vector<std::string> lines;
    size_t line;
  };
  const Case cases[] = {
      {{}, 1},
      {{"p;1;2;3;1"}, 1},
      {{"2;0", "p;1;2"}, 2},
      {{"2;0", "a;1;2;3;x"}, 2},
      {{"2;0", "e;1;2;3", "a;1;2;3;1.5"}, 3},
      {{"2;0", "n;1;2;3;Cave;maybe"}, 2},
      {{"2;0", "n;1;2;3;Cave;False;1;2"}, 2},
      {{"2;0", "l;1;2;3;0.4"}, 2},
      {{"2;0", ""}, 2},
      {{"2;0", "e;1;inf;3"}, 2},
      {{"2;0;maybe", "p;1;2;3;1"}, 1},
  };
  for (const Case& c : cases) {
    const SaveReading reading = read_save_lines(c.lines);
    EXPECT_FALSE(reading.world);
    EXPECT_EQ(reading.problem.line, c.line) << reading.problem.describe();
  }
}

TEST(SaveLines, EveryPrefixAndTenThousandByteFlipsAreReadOrRefusedCleanly) {
  const std::string text = join_lines(write_save_lines(reference_world()));
  size_t refused = 0;
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    const SaveReading reading = read_save_lines(split_lines(text.substr(0, cut)));
    if (!reading.world) {
      ++refused;
      EXPECT_GE(reading.problem.line, 1u);
    }
  }
  EXPECT_GT(refused, 0u);
  std::mt19937 random(11);
  for (int i = 0; i < 10000; ++i) {
    std::string flipped = text;
    const size_t at = random() % flipped.size();
    flipped[at] = static_cast<char>(random() % 3 == 0 ? flipped[at] ^ (1 << (random() % 8)) : random() % 256);
    const SaveReading reading = read_save_lines(split_lines(flipped));
    if (reading.world)
      EXPECT_FALSE(write_save_lines(*reading.world).empty());
    else
      EXPECT_LE(reading.problem.line, split_lines(flipped).size() + 1);
  }
}

}  // namespace
}  // namespace fm
