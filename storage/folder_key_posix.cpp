// A folder's identity on POSIX: its device and inode, which a bind mount or a
// symbolic link shares with the folder it shows.
#include "folder_key.h"

#include <sys/stat.h>

namespace calend::platform {

std::string folderIdentity(const std::filesystem::path &folder)
{
    struct stat info
    {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    return std::to_string(info.st_dev) + ':' + std::to_string(info.st_ino);
}

std::string normalizedFolderPath(const std::filesystem::path &folder)
{
    std::error_code failed;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, failed);
    if (failed)
        canonical = folder.lexically_normal();
    std::string text = canonical.native();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

} // namespace calend::platform
