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
  // Eight digits are one too many: 12345678 rounds to 1.234568e+07, which reads back as 12345680.
  EXPECT_EQ(format_float(12345678.0f), "1.234568e+07");
  EXPECT_EQ(parse_float("12,5"), 12.5f);
  EXPECT_EQ(parse_float("12.5"), 12.5f);
  EXPECT_EQ(parse_float("1.234568e+07"), 12345680.0f);
  // The whole text must be the number. Spaces around it, a leading plus, leftovers after it and
  // values beyond a float, such as 1e39, give no result at all rather than a partial one.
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
  // 0x7f7fffff is the bit pattern of the largest finite float, so every draw is zero or a positive
  // finite number, very small ones included, and never infinity or NaN. The loop negates every
  // second one.
  std::uniform_int_distribution<uint32_t> bits(0, 0x7f7fffffu);
  for (int i = 0; i < 200000; ++i) {
    uint32_t pattern = bits(random);
    float value;
    std::memcpy(&value, &pattern, sizeof value);
    const std::string once = format_float(i % 2 ? value : -value);
    const auto back = parse_float(once);
    ASSERT_TRUE(back) << once;
    // The text is compared, not the float: two neighbouring floats may print the same seven
    // digits, and then either will do.
    ASSERT_EQ(format_float(*back), once);
  }
}

// Sets only what each object line has; fields that belong to one kind are filled in by the caller.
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
  closed.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  closed.docks = 3;
  closed.wall_progress = {0.4f, 0.0f, 1.0f};
  world.objects.push_back(closed);
  SavedObject scene_cave = object("ns", {0, 0, 0});
  scene_cave.cave = "Food chamber";
  scene_cave.active = true;
  scene_cave.docks = 0;
  world.objects.push_back(scene_cave);
  SavedObject deleted = object("nd", {0, 0, 0});
  deleted.cave = "Larva chamber";
  world.objects.push_back(deleted);
  SavedObject marker = object("m", {480.0f, 113.0f, 40.0f});
  marker.life_time = 42.5f;
  marker.pointer = {484.0f, 112.0f, 62.0f};
  world.objects.push_back(marker);
  world.game_seconds = 600.25f;
  return world;
}

TEST(SaveLines, HaveTheFieldsOfEachKindAndReadBackToTheSameLines) {
  const std::vector<std::string> lines = write_save_lines(reference_world());
  EXPECT_EQ(lines[0], "2;1;False;600.25");
  EXPECT_EQ(lines[1], "p;481.5;113.25;18;0.75;1;0");
  EXPECT_EQ(lines[2], "q;468.92;121.207;-11.495;1;1;1;1;1");
  EXPECT_EQ(lines[5], "am;470.125;120.5;-3.25;0");
  EXPECT_EQ(lines[7], "l;466;119;-20;0.4;1.2");
  EXPECT_EQ(lines[12], "n;450;118;-30;Closed cave;True;1;0;0;0;0");
  EXPECT_EQ(lines[13], "n;450;118;-30;Closed cave;False;0.7071068;0;0.7071068;0;3;0.4;0;1");
  EXPECT_EQ(lines[14], "ns;0;0;0;Food chamber;True;1;0;0;0;0");
  EXPECT_EQ(lines[15], "nd;0;0;0;Larva chamber");
  EXPECT_EQ(lines[16], "m;480;113;40;42.5;0;484;112;62;0;0;0");
  EXPECT_EQ(lines.back().substr(0, 7), "end;17;") << "the check line counts the lines before it";
  const SaveReading reading = read_save_lines(lines);
  ASSERT_TRUE(reading.world) << reading.problem.describe();
  EXPECT_EQ(write_save_lines(*reading.world), lines);
  EXPECT_FLOAT_EQ(reading.world->objects[6].growth, 0.4f);
  EXPECT_FLOAT_EQ(reading.world->objects[6].food, 1.2f);
  EXPECT_FLOAT_EQ(reading.world->game_seconds, 600.25f);
}

// Saves written before the check line still load: two- and three-field
// headers, "n" lines with wall scales, a "p" line with only the energy.
TEST(SaveLines, OlderSavesWithoutACheckLineStillLoad) {
  const SaveReading reading = read_save_lines(
      {"2;0;True", "p;1;2;3;0.5", "q;468.92;121.207;-11.495;1", "n;430.1;121.207;-13;chamber_small;False;1;1;1"});
  ASSERT_TRUE(reading.world) << reading.problem.describe();
  EXPECT_FALSE(reading.world->checked);
  EXPECT_TRUE(reading.world->queen_fed);
  EXPECT_FLOAT_EQ(reading.world->objects[0].health, 1.0f) << "health was not kept then";
  const SavedObject& cave = reading.world->objects[2];
  EXPECT_EQ(cave.cave, "chamber_small");
  EXPECT_FALSE(cave.docks) << "an older save says nothing of the cave's open ends";
  EXPECT_EQ(cave.rotation, glm::quat(1, 0, 0, 0));
  const std::vector<std::string> again = write_save_lines(*reading.world);
  EXPECT_EQ(again.front(), "2;0;True;0") << "the next save has the clock and the check line";
  EXPECT_TRUE(read_save_lines(again).world);
}

TEST(SaveLines, TheHeaderIsNeverAnObjectAndUnknownTagsAreSkipped) {
  const SaveReading reading = read_save_lines({"2;0", "p;1;2;3;1", "zz;1;2;3;anything", "e;4;5;6"});
  ASSERT_TRUE(reading.world);
  ASSERT_EQ(reading.world->objects.size(), 2u);
  EXPECT_EQ(reading.world->objects[0].tag, "p");
  // The skipped "zz" line still counts, so the egg line after it keeps its place in the file, 4,
  // although it is only the second object.
  EXPECT_EQ(reading.world->objects[1].line, 4u);
}

// The queen's feeding is the third header field: saves without it, older
// ones, load with it off.
TEST(SaveLines, TheQueenFedOptionIsTheThirdHeaderField) {
  SavedWorld world;
  EXPECT_EQ(write_save_lines(world).front(), "2;0;False;0");
  world.queen_fed = true;
  const std::vector<std::string> lines = write_save_lines(world);
  EXPECT_EQ(lines.front(), "2;0;True;0");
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

// A save of today's form: the lines, then their check line.
std::vector<std::string> checked(std::vector<std::string> lines) {
  const std::string sum = checksum_text(join_lines(lines));
  lines.push_back("end;" + std::to_string(lines.size()) + ";" + sum);
  return lines;
}

std::vector<std::string> repeated(std::vector<std::string> lines, const std::string& line, size_t count,
                                  bool spread = false) {
  for (size_t i = 0; i < count; ++i) {
    lines.push_back(spread ? "a;" + std::to_string(400 + i % 100) + ";113;" + std::to_string(i / 100) + ";0" : line);
  }
  return lines;
}

std::vector<std::string> without_line(std::vector<std::string> lines, size_t index) {
  lines.erase(lines.begin() + static_cast<long>(index));
  return lines;
}

TEST(SaveLines, ACheckedSaveThatIsCutChangedOrOutOfRangeIsRefusedNamingTheLine) {
  const std::vector<std::string> whole = write_save_lines(reference_world());
  std::vector<std::string> changed = whole;
  changed[3] = "a;470.125;120.5;-3.35;1";  // one digit, the check line kept
  const std::vector<std::string> start{"2;0;False;12.5", "p;1;2;3;1;1;0"};
  const auto with = [&start](std::vector<std::string> more) {
    std::vector<std::string> lines = start;
    lines.insert(lines.end(), more.begin(), more.end());
    return checked(lines);
  };
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    size_t line;
  };
  const Case cases[] = {
      {"cut at a line end", {whole.begin(), whole.end() - 3}, whole.size() - 2},
      {"only the header", {whole.front()}, 2},
      {"a changed digit", changed, whole.size()},
      {"a line taken out", without_line(whole, 4), whole.size() - 1},
      {"a turn that is no rotation", with({"n;1;2;3;tunnel_straight;True;2;0;0;0;0"}), 3},
      {"a wall dug past its end", with({"n;1;2;3;tunnel_straight;False;1;0;0;0;3;1.5"}), 3},
      {"an open end beyond the bits", with({"ns;1;2;3;Food chamber;True;1;0;0;0;-1"}), 3},
      {"a body the player cannot have", with({"p;1;2;3;1;1;7"}), 3},
      {"a marker of no kind", with({"m;1;2;3;10;5;0;0;0;0;0;0"}), 3},
      {"a place outside the world", with({"a;3e38;113;20;0"}), 3},
      {"a negative clock", checked({"2;0;False;-1", "p;1;2;3;1"}), 1},
      {"3,000 ants piled on one point", with(repeated({}, "a;480;113;20;0", 3000)), 2 + 1 + SaveLimits::piled_objects},
      {"caves piled on one place", with(repeated({}, "n;480;113;20;tunnel_straight;True;1;0;0;0;3", 3)), 5},
      {"more ants than a world holds", with(repeated({}, "", SaveLimits::ants + 1, true)), 3 + SaveLimits::ants},
      {"100,000 ant lines", repeated({"2;0"}, "a;480;113;20;0", 100000), SaveLimits::lines + 1},
  };
  for (const Case& c : cases) {
    const SaveReading reading = read_save_lines(c.lines);
    EXPECT_FALSE(reading.world) << c.what;
    EXPECT_EQ(reading.problem.line, c.line) << c.what << ": " << reading.problem.describe();
  }
}

// With the check line no cut and no changed byte loads as a good save;
// only a change that leaves every line as it was (a line end written as
// "\r\n") reads the same world.
TEST(SaveLines, NoPrefixAndNoneOfTenThousandByteFlipsLoadsAsGood) {
  const std::vector<std::string> lines = write_save_lines(reference_world());
  const std::string text = join_lines(lines);
  for (size_t cut = 0; cut + 1 < text.size(); ++cut) {
    const SaveReading reading = read_save_lines(split_lines(text.substr(0, cut)));
    ASSERT_FALSE(reading.world) << "cut at byte " << cut;
    EXPECT_GE(reading.problem.line, 1u);
  }
  std::mt19937 random(11);
  for (int i = 0; i < 10000; ++i) {
    std::string flipped = text;
    const size_t at = random() % flipped.size();
    flipped[at] = static_cast<char>(random() % 3 == 0 ? flipped[at] ^ (1 << (random() % 8)) : random() % 256);
    const SaveReading reading = read_save_lines(split_lines(flipped));
    if (reading.world) {
      ASSERT_EQ(write_save_lines(*reading.world), lines) << "byte " << at << " changed, and the save loaded";
    } else {
      EXPECT_LE(reading.problem.line, split_lines(flipped).size() + 1);
    }
  }
}

}  // namespace
}  // namespace fm
