// A save in place (see replaceFileContents) keeps the file's old contents in a copy
// until the new ones are on disk. A save killed meanwhile leaves that copy, with a
// note of what it was writing; the next start puts the old contents back.
// A replacing save interrupted after its new file was whole (a power cut during the
// replace on FAT, a kill at the wrong moment) leaves that new file, which names what
// it holds; where the data file is then missing or not what the save replaced, the
// next start puts it in the file's place or keeps it for the user.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calend {

// The user's own folder for the copies of files in `folder` that cannot be kept
// beside them (the folder takes no new files): FolderState(folder).keptCopiesFolder(),
// "<state>/calendario/saves-<key of the folder>". Empty where there is no state folder.
std::filesystem::path privateCopyFolder(const std::filesystem::path &folder);

// What a save in place was writing: the size and contentHash of the new bytes,
// noted beside its copy ("<copy>.new") so that a start can tell a file cut short by
// the interruption from one changed since.
struct SaveIntent
{
    std::uint64_t size = 0;
    std::uint64_t contentHash = 0;
};
std::string intentText(const SaveIntent &intent);
std::optional<SaveIntent> parseIntent(std::string_view text);
// "<copy>.new".
std::filesystem::path intentPathFor(const std::filesystem::path &copy);

struct InterruptedSave
{
    enum class Outcome
    {
        Restored,  // the file holds its old contents again
        KeptBoth,  // the file changed after the copy was made: both are kept
        Completed, // the file was missing: it holds what the save was writing
        KeptSaved  // the file is not what the save replaced: it stays, the save's bytes are kept
    };
    std::filesystem::path file;
    Outcome outcome = Outcome::Restored;
    // KeptBoth: where the old contents are now; KeptSaved: where what the save was
    // writing is now (a backup, as keepBackup names them, beside the file).
    std::filesystem::path oldContents;
};

// Finds the copies interrupted saves in place of `fileName` left in `folder` and in
// privateCopyFolder(folder), and puts the old contents back into the file when it
// holds what the interruption left (or no more than the old contents); where the file
// has changed since, the copy stays as a backup. Then the whole temporary files of
// interrupted replacing saves: one whose file holds its bytes, or is still the file
// it was to replace (same size), is removed; where the file is missing it takes the
// file's place; otherwise it stays as a backup. Copies and temporary files of a save
// still running are left alone. Never throws: what cannot be done stays as it is for
// the next start.
std::vector<InterruptedSave> recoverInterruptedSaves(const std::filesystem::path &folder,
                                                     std::string_view fileName);

} // namespace calend
