// What the program keeps for one data folder outside it, all filed under the
// folder's one key (folder_key.h): the single-copy lock and activation channel's
// name, the recovery copies of unsaved text, and the copies that saves in place keep
// where the data folder takes no new files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace calend {

class FolderState
{
public:
    // `folder`: the data folder, with or without its final separator.
    explicit FolderState(const std::filesystem::path &folder);

    const std::string &key() const { return key_; }
    // "calendario-<key>": the lock file's and the activation channel's name.
    std::string instanceName() const;
    // "<state>/calendario/recovery/<key>", where <state> is the user's state folder
    // (user_state.h) or, where the environment names none, the temporary folder.
    std::filesystem::path recoveryFolder() const;
    // "<state>/calendario/saves-<key>"; empty where there is no state folder.
    std::filesystem::path keptCopiesFolder() const;

    // The folders earlier versions kept the same things in, under older keys of
    // this folder; only those that are not this key's own.
    std::vector<std::filesystem::path> earlierRecoveryFolders() const;
    std::vector<std::filesystem::path> earlierKeptCopiesFolders() const;

private:
    std::string key_;
    std::vector<std::string> earlierKeys_;
};

// Moves every file of `from` into `to` (made when missing) under its own name, or
// "<stem>.<n><extension>" where that is taken, never replacing one; then removes
// `from` when it is left empty. Nothing is lost when a move fails: the file stays.
void moveFilesInto(const std::filesystem::path &from, const std::filesystem::path &to);

} // namespace calend
