#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace fm {

// A save slot is the file "<name>_savegame.dat" directly in the data
// folder, and the name is what the player typed. Names that could leave
// the folder, that some systems cannot store, or that would not survive a
// copy to another device are refused; every other name is kept byte for
// byte, Chinese included.
inline constexpr std::string_view slot_suffix = "_savegame.dat";
inline constexpr std::string_view slot_pattern = "*savegame.dat";
// The slot file and its companions, down to the backup's temporary file
// "<file>.bak.tmp", must fit in a file name of 255 bytes.
inline constexpr size_t longest_slot_name = 255 - slot_suffix.size() - 8;

// Empty when the name may be used, otherwise the reason, in the player's
// language, for the new-game form.
std::string slot_name_problem(std::string_view name);
inline bool is_valid_slot_name(std::string_view name) { return slot_name_problem(name).empty(); }

std::string slot_file_name(std::string_view name);  // name + "_savegame.dat"
// The slot's name from its file name; empty if it is not a slot file.
std::string slot_display_name(std::string_view file_name);
// The file that keeps a slot's previous save.
std::string slot_backup_name(std::string_view file_name);

}  // namespace fm
