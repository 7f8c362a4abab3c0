// Names of the temporary files a save writes beside a data file, and clearing away
// the ones a crash left behind.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace calend {

// "<fileName>.<tag>-<pid>-<random>": a new name at every call, made by this process.
// The tag is "tmp" for the new contents of a save, "old" for the copy of the old
// contents a save in place keeps until it is complete.
std::string temporaryNameFor(std::string_view fileName, std::string_view tag = "tmp");

// The process id in `entryName` when it names a temporary file of `fileName` with
// this tag (also the "<fileName>.tmp-<pid>" of earlier versions of the program),
// nullopt otherwise.
std::optional<long> temporaryFileOwner(std::string_view entryName, std::string_view fileName,
                                       std::string_view tag = "tmp");

// Whether a process with this id is running now.
bool processIsRunning(long pid);

// Removes the "tmp" files of `fileName` in `folder` that a crashed save left behind:
// only regular files (a link is never followed), and never one whose process still
// runs. The "old" copies are kept: after a crash in the middle of a save in place they
// hold the only whole version. Never fails; what cannot be removed stays.
void removeStaleTemporaryFiles(const std::filesystem::path &folder, std::string_view fileName);

} // namespace calend
