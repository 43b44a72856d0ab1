#include "gameflow/slot_name.h"

#include <gtest/gtest.h>

#include <string>

#include "gameflow/save_slots.h"
#include "platform/storage/data_folder.h"
#include "support/test_world.h"

namespace fm {
namespace {

struct NameCase {
  std::string name;
  bool kept;
};

void PrintTo(const NameCase& c, std::ostream* out) {
  *out << (c.kept ? "kept: " : "refused: ") << ::testing::PrintToString(c.name);
}

// Builds the names around the length limit. The limit counts bytes, not characters: 蚁 takes three
// bytes in UTF-8, so longest_slot_name / 3 copies are the most that fit.
std::string repeat(const std::string& piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Names a player could type, or a script could pass, at a save slot. Each
// is either refused or kept byte for byte; none reaches outside the folder.
const NameCase hostile_names[] = {
    {"", false},
    {".", false},
    {"..", false},
    {"../x", false},
    {"../../etc/passwd", false},
    {"a/b", false},
    {"/abs", false},
    {"a\\b", false},
    {"..\\x", false},
    {"C:\\x", false},
    {"CON", false},
    {"con", false},
    {"Con", false},
    {"nul.txt", false},
    {"NUL", false},
    {"PRN", false},
    {"AUX", false},
    {"COM1", false},
    {"com9", false},
    {"LPT1", false},
    {"lpt9.dat", false},
    {"COM\xc2\xb9", false},
    {"CON .x", false},
    {"CONIN$", false},
    {"x.", false},
    {"x..", false},
    {"x ", false},
    {"x. ", false},
    {std::string("a\0b", 3), false},
    {std::string(1, '\0'), false},
    {"a\nb", false},
    {"a\rb", false},
    {"tab\there", false},
    {"\x1b[31mred", false},
    {"del\x7f", false},
    {"c1\xc2\x85", false},
    {"broken\xff", false},
    {"\xc0\xaf", false},
    {"\xed\xa0\x80", false},
    // Names that would show as another name, or hide what they are.
    {"a\u200bb", false},
    {"\u200b", false},
    {"\ufeff", false},
    {"\u202eexe.txt", false},
    {"ab\u2066c\u2069", false},
    {"soft\u00adhyphen", false},
    {"line\u2028break", false},
    {"ant\u200d", false},
    {"\u0301", false},
    {"\u0301e", false},
    {repeat("蚁", 100), false},
    {repeat("x", 300), false},
    {repeat("x", longest_slot_name + 1), false},
    {repeat("x", longest_slot_name), true},
    {repeat("蚁", longest_slot_name / 3), true},
    {" x", true},
    {".hidden", true},
    {"a..b", true},
    {"我的蚁巢", true},
    {"Colony 1", true},
    {"com", true},
    {"COM10", true},
    {"console", true},
    {"nul_", true},
    {"x;y", true},
    {"100%", true},
    {"名字 with spaces", true},
    {"emoji 🐜", true},
    {"a*b?c", true},
};

class HostileSlotNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(HostileSlotNames, AreRefusedWithAReasonOrKeptExactly) {
  const NameCase& c = GetParam();
  const std::string problem = slot_name_problem(c.name);
  // An empty problem means the name is accepted, so this one comparison covers both verdicts.
  ASSERT_EQ(problem.empty(), c.kept) << problem;
  if (!c.kept) return;
  // A kept name is written, listed and shown exactly as typed, inside the folder.
  testing::TempFolder root;
  // The data folder lies one level below the temporary root, so a file that escaped upwards would
  // turn up beside it and be counted at the end.
  const std::filesystem::path folder = root.path() / "data";
  const DataFolder data(folder);
  const SaveSlots slots(data);
  const std::string file = slot_file_name(c.name);
  ASSERT_TRUE(slots.write(file, {"2;0", "p;1;2;3;1"}));
  // The list must hold this one file and no other, so a name that was altered or split on its way
  // to the disk fails here.
  ASSERT_EQ(slots.list(), std::vector<std::string>{file});
  EXPECT_EQ(slot_display_name(slots.list()[0]), c.name);
  size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(root.path())) entries += entry.path() == folder ? 0 : 1;
  EXPECT_EQ(entries, 0u) << "nothing is written beside the data folder";
}

// Each entry becomes a test of its own, so one failing name does not hide the rest.
INSTANTIATE_TEST_SUITE_P(Table, HostileSlotNames, ::testing::ValuesIn(hostile_names));

// The same letters typed composed or decomposed (as some keyboards send
// them) are one slot, shown one way, and a name's invisible twin is refused.
TEST(SlotNames, NamesThatLookTheSameAreOneSlot) {
  const std::string composed = "caf\u00e9", decomposed = "cafe\u0301";
  ASSERT_EQ(slot_name_problem(decomposed), "");
  EXPECT_EQ(slot_file_name(decomposed), slot_file_name(composed));
  EXPECT_EQ(slot_file_name(decomposed), composed + "_savegame.dat");
  EXPECT_EQ(slot_file_name("\ud55c\uad6d"), "\ud55c\uad6d_savegame.dat") << "Korean stays as it is";
  EXPECT_EQ(slot_file_name("\u1112\u1161\u11ab"), "\ud55c_savegame.dat") << "and its letters join";
  EXPECT_EQ(slot_name_problem("a\u200bb"), "名称含有看不见的字符（U+200B）");
  EXPECT_EQ(slot_name_problem("\u202eexe.txt"), "名称含有看不见的字符（U+202E）");
  EXPECT_EQ(saved_slot_name_problem("a\u200bb"), "") << "an older save of that name still loads";
  EXPECT_EQ(slot_name_problem("\u0928\u092e\u0938\u094d\u0924\u0947"), "") << "marks inside a word are letters";
}

TEST(SlotNames, AreShownWithOnlyTheirOwnSuffixRemoved) {
  EXPECT_EQ(slot_display_name("ant_savegame.dat"), "ant");
  // Only the last suffix goes, so a name that itself ends in the suffix is still shown in full.
  EXPECT_EQ(slot_display_name("a_savegame.dat_savegame.dat"), "a_savegame.dat");
  // A file without the suffix is no slot and gives an empty name.
  EXPECT_EQ(slot_display_name("preferences.json"), "");
}

}  // namespace
}  // namespace fm
