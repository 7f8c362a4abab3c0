/*
 * Derives the lock name and the state folders of one data folder from its key. The constructor
 * computes the current and earlier keys once, and the path methods only combine them with the
 * state root, creating nothing. moveFilesInto stands apart and does touch the disk, emptying one
 * folder into another.
 */
#include "folder_state.h"

#include "folder_key.h"
#include "user_state.h"

namespace calend {

namespace fs = std::filesystem;

namespace {

fs::path stateRoot()
{
    const fs::path state = userStateFolder();
    return state.empty() ? fs::path() : state / "calendario";
}

// The folder as the program showed it, which is what the earlier keys hashed.
std::string shownText(const fs::path &folder)
{
    const std::u8string utf8 = folder.u8string();
    std::string text(utf8.begin(), utf8.end());
    // The hash covers the separator too, so a folder given as "/x/CALEND" must become "/x/CALEND/"
    // to match.
    if (!text.empty() && text.back() != '/' && text.back() != '\\')
        text += static_cast<char>(fs::path::preferred_separator);
    return text;
}

} // namespace

// A path ending in a separator has no filename, and parent_path() then drops just that separator,
// so both spellings reach folderKey alike.
FolderState::FolderState(const fs::path &folder)
    : key_(folderKey(folder.has_filename() ? folder : folder.parent_path()))
{
    for (std::string &key : earlierFolderKeys(shownText(folder)))
        if (key != key_)
            earlierKeys_.push_back(std::move(key));
}

std::string FolderState::instanceName() const
{
    return "calendario-" + key_;
}

fs::path FolderState::recoveryFolder() const
{
    // Where the environment names no state folder, the copies still go somewhere.
    fs::path root = stateRoot();
    if (root.empty())
        root = fs::temp_directory_path() / "calendario";
    return root / "recovery" / key_;
}

fs::path FolderState::keptCopiesFolder() const
{
    const fs::path root = stateRoot();
    // Unlike recoveryFolder(), there is no temporary fallback here; callers must check for an
    // empty path.
    return root.empty() ? fs::path() : root / ("saves-" + key_);
}

std::vector<fs::path> FolderState::earlierRecoveryFolders() const
{
    std::vector<fs::path> folders;
    const fs::path current = recoveryFolder();
    for (const std::string &key : earlierKeys_)
        folders.push_back(current.parent_path() / key);
    return folders;
}

std::vector<fs::path> FolderState::earlierKeptCopiesFolders() const
{
    std::vector<fs::path> folders;
    if (const fs::path root = stateRoot(); !root.empty())
        for (const std::string &key : earlierKeys_)
            folders.push_back(root / ("saves-" + key));
    return folders;
}

void moveFilesInto(const fs::path &from, const fs::path &to)
{
    std::error_code failed;
    if (!fs::is_directory(fs::symlink_status(from, failed)))
        return;
    fs::create_directories(to, failed);
    for (const fs::directory_entry &entry : fs::directory_iterator(from, failed)) {
        const fs::path name = entry.path().filename();
        fs::path target = to / name;
        // rename() can replace an existing file, so a free name is sought first: NOTAS.TXT, then
        // NOTAS.1.TXT, then NOTAS.2.TXT. symlink_status makes even a dangling link count as taken.
        for (int n = 1; fs::exists(fs::symlink_status(target, failed)); ++n)
            target = to / (name.stem().string() + '.' + std::to_string(n) + name.extension().string());
        std::error_code ignored;
        fs::rename(entry.path(), target, ignored);
    }
    std::error_code ignored;
    fs::remove(from, ignored); // only when empty
}

} // namespace calend
