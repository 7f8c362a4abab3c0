// Starting the program with the user's desktop session. On Windows the entry is a
// value under the current user's "Run" key; on XDG desktops it is a per-user
// autostart file named after the entry.
//
// Writing and removing return the failure as the user is told it (the system's own
// text), empty when done: the parameters page says when the entry could not be set.
#pragma once

#include <filesystem>
#include <string>

namespace calend {

// Writes (or replaces) the entry `name` that starts `value`, the executable's full
// path in the platform's narrow encoding.
std::string GRA_AUTORUN(const std::string &name, const std::string &value) noexcept;

// The program at `executable` as the entry names it: on Windows the path with
// backslashes and a-z upper-cased, as the entry has always been written there;
// elsewhere the path as it is, since there the case names another file.
std::filesystem::path::string_type autostartValue(const std::filesystem::path &executable);

// Writes the entry `name` for autostartValue(executable).
std::string registerAutostart(const std::string &name, const std::filesystem::path &executable) noexcept;

// Removes the entry `name` for the current user, then tries the machine-wide one,
// which is usually not the user's to change: only the user's entry can fail. A
// missing entry is not a failure.
std::string APAGA_AUTORUN(const std::string &name) noexcept;

// Whether the session starts the program at `executable` through the entry `name`:
// the entry is there, enabled, and names that program (an entry written by an older
// version of the program counts too).
bool autostartEntryPresent(const std::string &name, const std::filesystem::path &executable) noexcept;

} // namespace calend
