// The user's own state folder, where the program keeps what belongs to no data file:
// copies kept during saves in place, and recovery copies of unsaved text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace calend {

// The state folder the environment names: $XDG_STATE_HOME (only an absolute path
// counts), else ~/.local/state; on Windows the local application data folder. Empty
// when the environment names none. (user_state_posix.cpp, user_state_win.cpp)
std::filesystem::path environmentStateFolder();

// The folder given to useUserStateFolder, else environmentStateFolder(): what every
// part of the program keeps its state under.
std::filesystem::path userStateFolder();

// Puts `folder` in the place of the environment's state folder for the whole
// program (the window's environment gives it; tests give a folder of their own);
// an empty path goes back to the environment's.
void useUserStateFolder(std::filesystem::path folder);

// 16 hexadecimal digits: a name for a folder of the program's keyed to something
// longer (a folder's identity, by its content hash).
std::string hexKey(std::uint64_t value);

} // namespace calend
