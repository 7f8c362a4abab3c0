// The autostart entry as a string value under the "Run" key of the registry.
#include "system/autostart.h"

#include "storage/errors.h"
#include "storage/text_routines.h"

#include <string>
#include <windows.h>

namespace calend {
namespace {

constexpr const wchar_t *kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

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

std::string failureText(LSTATUS status)
{
    return systemErrorDescription(static_cast<int>(status));
}

// Only the right to remove a value: an ordinary user may do that much in HKLM when
// an administrator allowed it, never more.
LSTATUS deleteRunValue(HKEY root, const std::wstring &name)
{
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExW(root, kRunKey, 0, KEY_SET_VALUE, &key);
    if (status == ERROR_SUCCESS) {
        status = RegDeleteValueW(key, name.c_str());
        RegCloseKey(key);
    }
    // No key, no value: nothing to remove.
    return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

// The value's data with the quotes a command line may carry taken off.
std::wstring unquoted(std::wstring data)
{
    if (data.size() >= 2 && data.front() == L'"' && data.back() == L'"')
        return data.substr(1, data.size() - 2);
    return data;
}

bool runValueNames(HKEY root, const std::wstring &name, const std::wstring &program)
{
    DWORD size = 0;
    if (RegGetValueW(root, kRunKey, name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return false;
    std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    if (RegGetValueW(root, kRunKey, name.c_str(), RRF_RT_REG_SZ, nullptr, data.data(), &size) !=
        ERROR_SUCCESS)
        return false;
    data.resize(wcsnlen(data.c_str(), data.size()));
    return upperAsciiLetters(unquoted(data)) == program;
}

// GRA_AUTORUN with the path in UTF-16, so a path outside the ANSI code page (a
// Cyrillic folder name, say) is stored as it is.
std::string writeRunValue(const std::string &name, const std::wstring &value) noexcept
{
    try {
        // Run data is a command line: unquoted, a path with a space in it ("E:\Meus
        // Programas\...") would start whatever "E:\Meus.exe" someone put there.
        const std::wstring command = L"\"" + value + L"\"";
        HKEY key = nullptr;
        // Made when missing: a fresh profile may not have the key yet.
        LSTATUS status =
            RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
        if (status != ERROR_SUCCESS)
            return failureText(status);
        // The wide call: the value's UTF-16 as it is, and REG_SZ data carries its terminating NUL.
        const std::wstring wideName = fromAnsi(name);
        status =
            RegSetValueExW(key, wideName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(command.c_str()),
                           static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
        return status == ERROR_SUCCESS ? std::string() : failureText(status);
    } catch (...) { // out of memory
        return failureText(ERROR_OUTOFMEMORY);
    }
}

} // namespace

std::string GRA_AUTORUN(const std::string &name, const std::string &value) noexcept
{
    try {
        return writeRunValue(name, fromAnsi(value));
    } catch (...) {
        return failureText(ERROR_OUTOFMEMORY);
    }
}

std::wstring autostartValue(const std::filesystem::path &executable)
{
    std::filesystem::path native = executable;
    native.make_preferred();
    return upperAsciiLetters(native.native());
}

std::string registerAutostart(const std::string &name, const std::filesystem::path &executable) noexcept
{
    try {
        // The wide value: no character of the path is lost to the ANSI code page.
        return writeRunValue(name, autostartValue(executable));
    } catch (...) {
        return failureText(ERROR_OUTOFMEMORY);
    }
}

std::string APAGA_AUTORUN(const std::string &name) noexcept
{
    try {
        const std::wstring wideName = fromAnsi(name);
        const LSTATUS status = deleteRunValue(HKEY_CURRENT_USER, wideName);
        // An ordinary user usually may not change this one; tried anyway, and not told.
        deleteRunValue(HKEY_LOCAL_MACHINE, wideName);
        return status == ERROR_SUCCESS ? std::string() : failureText(status);
    } catch (...) {
        return failureText(ERROR_OUTOFMEMORY);
    }
}

bool autostartEntryPresent(const std::string &name, const std::filesystem::path &executable) noexcept
{
    try {
        // Values written before the data was quoted name the program all the same.
        const std::wstring wideName = fromAnsi(name);
        const std::wstring program = autostartValue(executable);
        return runValueNames(HKEY_CURRENT_USER, wideName, program) ||
               runValueNames(HKEY_LOCAL_MACHINE, wideName, program);
    } catch (...) {
        return false;
    }
}

} // namespace calend
