// A folder's identity on Windows: the volume's serial number and the folder's file
// id, the same through any letter case, short (8.3) name, junction, `subst` or
// second drive letter.
#ifndef NOMINMAX
#define NOMINMAX
#endif

#include "folder_key.h"

#include <windows.h>

#include <cwctype>

namespace calend::platform {

namespace {

std::string bytesOf(const void *data, std::size_t size)
{
    return std::string(static_cast<const char *>(data), size);
}

} // namespace

std::string folderIdentity(const std::filesystem::path &folder)
{
    // A folder opens only with backup semantics; reading its attributes needs no access.
    HANDLE handle = CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    std::string identity;
    // The 128-bit id (ReFS needs it); before Windows 8, the 64-bit index.
    FILE_ID_INFO id{};
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id))
        identity = bytesOf(&id.VolumeSerialNumber, sizeof id.VolumeSerialNumber) +
                   bytesOf(&id.FileId, sizeof id.FileId);
    else if (GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        identity = bytesOf(&info.dwVolumeSerialNumber, sizeof info.dwVolumeSerialNumber) +
                   bytesOf(&info.nFileIndexHigh, sizeof info.nFileIndexHigh) +
                   bytesOf(&info.nFileIndexLow, sizeof info.nFileIndexLow);
    CloseHandle(handle);
    return identity;
}

std::string normalizedFolderPath(const std::filesystem::path &folder)
{
    std::error_code failed;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, failed);
    if (failed)
        canonical = folder.lexically_normal();
    std::wstring text = canonical.native();
    for (wchar_t &c : text)
        c = c == L'/' ? L'\\' : static_cast<wchar_t>(std::towupper(c));
    while (text.size() > 3 && text.back() == L'\\')
        text.pop_back();
    const std::u8string utf8 = std::filesystem::path(text).u8string();
    return std::string(utf8.begin(), utf8.end());
}

} // namespace calend::platform
