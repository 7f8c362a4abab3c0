// A folder's identity on Windows: its final path as the file system names it, the
// same through any letter case, short (8.3) name, junction, `subst` or second drive
// letter.
#ifndef NOMINMAX
#define NOMINMAX
#endif

#include "folder_key.h"

#include <windows.h>

#include <cwctype>

namespace calend::platform {

std::string folderIdentity(const std::filesystem::path &folder)
{
    // A folder opens only with backup semantics; reading its name needs no access.
    HANDLE handle = CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    // The name the file system itself keeps: the volume's GUID (or, where there is
    // none, the drive) and the long names in their stored letter case. Unlike a file
    // id, it is not handed on to a folder made after this one is deleted.
    std::wstring name(MAX_PATH, L'\0');
    std::string identity;
    for (const DWORD volume : {DWORD(VOLUME_NAME_GUID), DWORD(VOLUME_NAME_DOS)}) {
        DWORD length = GetFinalPathNameByHandleW(handle, name.data(), DWORD(name.size()),
                                                 FILE_NAME_NORMALIZED | volume);
        if (length >= name.size()) {
            name.resize(length + 1);
            length = GetFinalPathNameByHandleW(handle, name.data(), DWORD(name.size()),
                                               FILE_NAME_NORMALIZED | volume);
        }
        if (length > 0 && length < name.size()) {
            identity = foldedPathText(std::filesystem::path(name.substr(0, length)));
            break;
        }
    }
    CloseHandle(handle);
    return identity;
}

std::string foldedPathText(const std::filesystem::path &canonical)
{
    std::wstring text = canonical.native();
    for (wchar_t &c : text)
        c = c == L'/' ? L'\\' : static_cast<wchar_t>(std::towupper(c));
    while (text.size() > 3 && text.back() == L'\\')
        text.pop_back();
    const std::u8string utf8 = std::filesystem::path(text).u8string();
    return std::string(utf8.begin(), utf8.end());
}

} // namespace calend::platform
