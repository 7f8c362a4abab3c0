// The user's own state folder, where the program keeps what belongs to no data file:
// copies kept during saves in place, and recovery copies of unsaved text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace calend {

// $XDG_STATE_HOME (only an absolute path counts), else ~/.local/state; on Windows the
// local application data folder. Empty when the environment names none.
std::filesystem::path userStateFolder();

// 16 hexadecimal digits: a name for a folder of the program's keyed to something
// longer (a folder's identity, by its content hash).
std::string hexKey(std::uint64_t value);

} // namespace calend
