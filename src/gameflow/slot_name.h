#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace fm {

// A save slot is the file "<name>_savegame.dat" directly in the data
// folder, and the name is what the player typed. Names that could leave
// the folder, that some systems cannot store, that would not survive a
// copy to another device, or that could pass for another name (invisible
// characters, text turned around) are refused. Every other name is kept
// as typed in its composed form (NFC), Chinese included, so that two
// names that look the same are one slot.
inline constexpr std::string_view slot_suffix = "_savegame.dat";
inline constexpr std::string_view slot_pattern = "*savegame.dat";
// The slot file and its companions, down to the damaged copy
// "<file>.corrupt", must fit in a file name of 255 bytes.
inline constexpr size_t longest_slot_name = 255 - slot_suffix.size() - 8;

// Empty when the name may be given to a save, otherwise the reason, in the
// player's language, for the new-game form.
std::string slot_name_problem(std::string_view name);
inline bool is_valid_slot_name(std::string_view name) { return slot_name_problem(name).empty(); }
// The same without the rules against look-alike names, which earlier
// versions did not have: what a save that exists already may be called.
std::string saved_slot_name_problem(std::string_view name);

std::string slot_file_name(std::string_view name);  // composed name + "_savegame.dat"
// The slot's name from its file name; empty if it is not a slot file.
std::string slot_display_name(std::string_view file_name);
// The file that keeps a slot's previous save.
std::string slot_backup_name(std::string_view file_name);

}  // namespace fm
