// The autostart entry as a string value under the "Run" key of the registry.
#include "system/autostart.h"

#ifdef _WIN32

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

} // namespace

void GRA_AUTORUN(const std::string &name, const std::string &value) noexcept
{
    HKEY key = openRunKey(HKEY_CURRENT_USER);
    if (!key)
        return;
    // REG_SZ data carries its terminating NUL.
    RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
}

void APAGA_AUTORUN(const std::string &name) noexcept
{
    deleteRunValue(HKEY_CURRENT_USER, name);
    // An ordinary user usually may not open this one with full access; tried anyway.
    deleteRunValue(HKEY_LOCAL_MACHINE, name);
}

} // namespace calend

#endif
