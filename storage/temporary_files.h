// Names of the temporary files a save writes beside a data file, and clearing away
// the ones a crash left behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace calend {

// "<fileName>.<tag>-<pid>-<random>": a new name at every call, made by this process.
// The tag is "tmp" for the new contents of a save, "old" for the copy of the old
// contents a save in place keeps until it is complete.
std::string temporaryNameFor(std::string_view fileName, std::string_view tag = "tmp");

// What the temporary file of a replacing save is to hold, and the size of the file it
// replaces, so that a start can tell a whole temporary from one cut short and a file
// the replacement left missing or cut from one it never reached.
struct TemporaryIntent
{
    std::uint64_t size = 0;
    std::uint64_t contentHash = 0;             // contentHash() of the new bytes
    std::optional<std::uint64_t> replacedSize; // none: there was no file to replace
};

// "<fileName>.tmp-<pid>-<random>-<size>-<hash>-<replaced size, or n>": the intent in
// the name itself, so the data file's bytes stay exactly what they always were and
// no second file needs writing.
std::string temporaryNameFor(std::string_view fileName, const TemporaryIntent &intent);

// The process id in `entryName` when it names a temporary file of `fileName` with
// this tag (also the "<fileName>.tmp-<pid>" of earlier versions of the program),
// nullopt otherwise.
std::optional<long> temporaryFileOwner(std::string_view entryName, std::string_view fileName,
                                       std::string_view tag = "tmp");

// The intent a "tmp" file of `fileName` carries in its name; nullopt for a name
// without one (earlier versions, copies being made of old contents).
std::optional<TemporaryIntent> temporaryFileIntent(std::string_view entryName, std::string_view fileName);

// Whether the regular file `temporary` holds exactly what `intent` says: all of it,
// flushed (a file cut short, or holding blocks never written, has another hash).
bool temporaryIsWhole(const std::filesystem::path &temporary, const TemporaryIntent &intent);

// Whether a process with this id is running now.
bool processIsRunning(long pid);

// Removes the "tmp" files of `fileName` in `folder` that a crashed save left behind:
// only regular files (a link is never followed), and never one whose process still
// runs. A whole one that names its intent is kept: it may be the only whole version
// (recoverInterruptedSaves settles it). The "old" copies are kept too: after a crash
// in the middle of a save in place they hold the only whole version. Never fails;
// what cannot be removed stays.
void removeStaleTemporaryFiles(const std::filesystem::path &folder, std::string_view fileName);

} // namespace calend
