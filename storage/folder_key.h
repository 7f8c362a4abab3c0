// One name for a folder however it is reached, so that every path to the same data
// folder (letter case, short names, links, a bind mount, a second drive letter)
// meets the same lock, the same recovery copies and the same kept copies.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace calend {

// 16 hexadecimal digits. From the file system's own identity of the folder (the
// device and file handle; on Windows its final path with the volume's GUID), so two
// paths give one key exactly when they reach one folder. A folder that cannot be opened gets a
// key from its normalized path instead, of a kind no identity key can take.
std::string folderKey(const std::filesystem::path &folder);

// The keys earlier versions filed a folder's state under, hashes of its path as
// text, so that what they kept is still found: `folderTextUtf8` as the program
// shows it (with its final separator) and, on POSIX, the canonical path.
std::vector<std::string> earlierFolderKeys(const std::string &folderTextUtf8);

namespace platform {
// The file system's identity of the folder as bytes; empty when it cannot be read.
std::string folderIdentity(const std::filesystem::path &folder);
// A canonical path as text that names the folder alone: no final separator, and
// on Windows one letter case and one separator.
std::string foldedPathText(const std::filesystem::path &canonical);
} // namespace platform

} // namespace calend
