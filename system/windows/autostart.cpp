// The autostart entry as a string value under the "Run" key of the registry.
#include "system/autostart.h"

#ifdef _WIN32

#include "storage/text_routines.h"

#include <string>
#include <windows.h>

namespace calend {
namespace {

// Opened, never created: without it Windows would not read the value anyway.
constexpr const char *kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

HKEY openRunKey(HKEY root)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, kRunKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

void deleteRunValue(HKEY root, const std::string &name)
{
    HKEY key = openRunKey(root);
    if (!key)
        return;
    RegDeleteValueA(key, name.c_str());
    RegCloseKey(key);
}

// Narrow text in the ANSI code page, widened as Windows itself would.
std::wstring fromAnsi(const std::string &text)
{
    if (text.empty())
        return {};
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

} // namespace

void GRA_AUTORUN(const std::string &name, const std::wstring &value) noexcept
{
    HKEY key = openRunKey(HKEY_CURRENT_USER);
    if (!key)
        return;
    // The wide call: the value's UTF-16 as it is, and REG_SZ data carries its terminating NUL.
    const std::wstring wideName = fromAnsi(name);
    RegSetValueExW(key, wideName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void GRA_AUTORUN(const std::string &name, const std::string &value) noexcept
{
    GRA_AUTORUN(name, fromAnsi(value));
}

std::wstring autostartValue(const std::filesystem::path &executable)
{
    std::filesystem::path native = executable;
    native.make_preferred();
    return upperAsciiLetters(native.native());
}

void registerAutostart(const std::string &name, const std::filesystem::path &executable) noexcept
{
    try {
        // The wide value: no character of the path is lost to the ANSI code page.
        GRA_AUTORUN(name, autostartValue(executable));
    } catch (...) { // out of memory: no entry, as for any other failure
    }
}

void APAGA_AUTORUN(const std::string &name) noexcept
{
    deleteRunValue(HKEY_CURRENT_USER, name);
    // An ordinary user usually may not open this one with full access; tried anyway.
    deleteRunValue(HKEY_LOCAL_MACHINE, name);
}

} // namespace calend

#endif
