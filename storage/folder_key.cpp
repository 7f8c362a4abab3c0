/*
 * Turns a folder into a fixed-length key by hashing its identity, or its normalized path when no
 * identity can be read, and rebuilds the older text-based keys.
 */
#include "folder_key.h"

#include "file_stamp.h"
#include "user_state.h"

#include <algorithm>

namespace calend {

std::string folderKey(const std::filesystem::path &folder)
{
    // The prefixes "id:" and "path:" keep the hashed texts of the two kinds distinct.
    if (const std::string identity = platform::folderIdentity(folder); !identity.empty())
        return hexKey(contentHash("id:" + identity));
    std::error_code failed;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, failed);
    if (failed)
        canonical = folder.lexically_normal();
    return hexKey(contentHash("path:" + platform::foldedPathText(canonical)));
}

std::vector<std::string> earlierFolderKeys(const std::string &folderTextUtf8)
{
    std::vector<std::string> keys{hexKey(contentHash(folderTextUtf8))};
    // "/x/CALEND/" names the folder "/x/CALEND".
    std::filesystem::path folder(std::u8string(folderTextUtf8.begin(), folderTextUtf8.end()));
    if (!folder.has_filename())
        folder = folder.parent_path();
    std::error_code failed;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, failed);
    // The final separator counts in a hash, so "/x/CALEND/" and its canonical "/x/CALEND" usually
    // give two keys; an equal one is listed once.
    if (std::string key = hexKey(contentHash(canonical.string()));
        !failed && std::find(keys.begin(), keys.end(), key) == keys.end())
        keys.push_back(std::move(key));
    return keys;
}

} // namespace calend
