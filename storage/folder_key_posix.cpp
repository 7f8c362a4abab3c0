// A folder's identity on POSIX: its device and the file system's handle of it (the
// inode with its generation), which a bind mount or a symbolic link shares with the
// folder it shows, and which a new folder never shares with a deleted one that had
// the same inode number.
#include "folder_key.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace calend::platform {

namespace {

// The handle's type and bytes; empty where the file system gives none.
std::string fileHandleOf(const std::filesystem::path &folder)
{
#ifdef __linux__
    // A handle is its header and up to MAX_HANDLE_SZ bytes after it.
    alignas(file_handle) unsigned char buffer[sizeof(file_handle) + MAX_HANDLE_SZ] = {};
    auto *handle = reinterpret_cast<file_handle *>(buffer);
    handle->handle_bytes = MAX_HANDLE_SZ;
    int mount = 0;
    if (::name_to_handle_at(AT_FDCWD, folder.c_str(), handle, &mount, AT_SYMLINK_FOLLOW) == 0)
        return std::to_string(handle->handle_type) + ':' +
               std::string(reinterpret_cast<const char *>(buffer + sizeof(file_handle)), handle->handle_bytes);
#else
    (void)folder;
#endif
    return {};
}

} // namespace

std::string folderIdentity(const std::filesystem::path &folder)
{
    struct stat info
    {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    std::string identity = std::to_string(info.st_dev) + ':';
    if (std::string handle = fileHandleOf(folder); !handle.empty())
        return identity + handle;
    // Without a handle the inode number alone, which a later folder may take again.
    return identity + std::to_string(info.st_ino);
}

std::string foldedPathText(const std::filesystem::path &canonical)
{
    std::string text = canonical.native();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

} // namespace calend::platform
