// Starting the program with the user's desktop session. On Windows the entry is a
// value under the current user's "Run" key; on XDG desktops it is a per-user
// autostart file named after the entry.
#pragma once

#include <filesystem>
#include <string>

namespace calend {

// Writes (or replaces) the entry `name` that starts `value`, the executable's full
// path in the platform's narrow encoding. Never reports a failure.
void GRA_AUTORUN(const std::string &name, const std::string &value) noexcept;

#ifdef _WIN32
// The same with the path in UTF-16, so a path outside the ANSI code page (a
// Cyrillic folder name, say) is stored as it is.
void GRA_AUTORUN(const std::string &name, const std::wstring &value) noexcept;
#endif

// The value that starts the program at `executable`: on Windows the path with
// backslashes and a-z upper-cased, as the entry has always been written there;
// elsewhere the path as it is, since there the case names another file.
std::filesystem::path::string_type autostartValue(const std::filesystem::path &executable);

// Writes the entry `name` with autostartValue(executable). Never reports a failure.
void registerAutostart(const std::string &name, const std::filesystem::path &executable) noexcept;

// Removes the entry `name` for the current user, then tries the machine-wide one.
// Never reports a failure; a missing entry is not one.
void APAGA_AUTORUN(const std::string &name) noexcept;

} // namespace calend
