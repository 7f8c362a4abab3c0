// The start-with-Windows entry, checked through the registry API itself.
#include "check.h"
#include "system/autostart.h"

#include <filesystem>
#include <optional>
#include <string>
#include <windows.h>

namespace {

constexpr const char *kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char *kName = "P_CALENDARIO";

// The string value `name` under the Run key of `root`, if there is one.
std::optional<std::string> runValue(HKEY root, const char *name)
{
    char data[1024] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    if (RegGetValueA(root, kRunKey, name, RRF_RT_REG_SZ, &type, data, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::string(data);
}

bool runKeyExists()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kRunKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

bool setRunValue(HKEY root, const char *name, const std::string &value)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(root, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const LONG status = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
                                       static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

void deleteRunValue(HKEY root, const char *name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, kRunKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueA(key, name);
    RegCloseKey(key);
}

// The data is a command line: the path in quotes, so a space in it cannot make
// "E:\MEUS.EXE" the program that runs.
void writesAQuotedStringValue()
{
    const std::string program = "E:\\MEUS PROGRAMAS\\CALEND\\P_CALENDARIO.EXE";
    CHECK_EQ(calend::GRA_AUTORUN(kName, program), "");

    HKEY key = nullptr;
    CHECK(RegOpenKeyExA(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS);
    char data[256] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    CHECK(RegQueryValueExA(key, kName, nullptr, &type, reinterpret_cast<BYTE *>(data), &size) ==
          ERROR_SUCCESS);
    RegCloseKey(key);
    CHECK(type == REG_SZ);
    CHECK(size == program.size() + 3); // the quotes, and one NUL at the end
    CHECK_EQ(data, "\"" + program + "\"");
}

// A path outside the ANSI code page goes into the registry as UTF-16 and comes back whole
// (upper-case already, so the entry's upper-casing leaves it as it is).
void widePathRoundTrips()
{
    const std::wstring program =
        L"C:\\\u041F\u0440\u043E\u0433\u0440\u0430\u043C\u043C\u044B\\CALEND\u00E1RIO\\P_CALENDARIO.EXE";
    calend::registerAutostart(kName, program);

    wchar_t data[512] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    CHECK(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                       L"P_CALENDARIO", RRF_RT_REG_SZ, &type, data, &size) == ERROR_SUCCESS);
    CHECK(type == REG_SZ);
    CHECK(size == (program.size() + 3) * sizeof(wchar_t));
    CHECK(std::wstring(data) == L"\"" + program + L"\"");
}

// The program's own entry: backslashes, a-z upper-cased, every other character as it is.
void registerWritesTheUpperCasedPath()
{
    calend::registerAutostart(kName, L"c:/Programas/Calend\u00e1rio/p_calendario.exe");

    wchar_t data[512] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    CHECK(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                       L"P_CALENDARIO", RRF_RT_REG_SZ, &type, data, &size) == ERROR_SUCCESS);
    CHECK(std::wstring(data) == L"\"C:\\PROGRAMAS\\CALEND\u00e1RIO\\P_CALENDARIO.EXE\"");
}

void writingReplaces()
{
    calend::GRA_AUTORUN(kName, "C:\\ANTIGO\\P_CALENDARIO.EXE");
    calend::GRA_AUTORUN(kName, "D:\\NOVO\\P_CALENDARIO.EXE");
    CHECK(runValue(HKEY_CURRENT_USER, kName) == std::optional<std::string>("\"D:\\NOVO\\P_CALENDARIO.EXE\""));
}

void removingLeavesOtherEntries()
{
    CHECK(setRunValue(HKEY_CURRENT_USER, "OUTRO_PROGRAMA", "C:\\OUTRO.EXE"));
    calend::GRA_AUTORUN(kName, "C:\\P_CALENDARIO.EXE");
    CHECK_EQ(calend::APAGA_AUTORUN(kName), "");
    CHECK(!runValue(HKEY_CURRENT_USER, kName));
    CHECK(runValue(HKEY_CURRENT_USER, "OUTRO_PROGRAMA") == std::optional<std::string>("C:\\OUTRO.EXE"));

    // A value that is not there: nothing happens, nothing is reported.
    CHECK_EQ(calend::APAGA_AUTORUN(kName), "");
    CHECK(!runValue(HKEY_CURRENT_USER, kName));
    CHECK(runValue(HKEY_CURRENT_USER, "OUTRO_PROGRAMA").has_value());
    deleteRunValue(HKEY_CURRENT_USER, "OUTRO_PROGRAMA");
}

// Removal also goes to the machine-wide key, where this account may write (as under
// Wine); an account that may not is simply not tested here.
void removingAlsoTriesTheMachine()
{
    if (!setRunValue(HKEY_LOCAL_MACHINE, kName, "C:\\P_CALENDARIO.EXE")) {
        std::printf("note: the machine's Run key is not writable here; not tested\n");
        return;
    }
    calend::APAGA_AUTORUN(kName);
    CHECK(!runValue(HKEY_LOCAL_MACHINE, kName));
}

// Takes the Run key away when it is empty, so a real user's entries are never
// touched; false when it cannot.
bool removeEmptyRunKey()
{
    if (!runKeyExists())
        return true;
    HKEY key = nullptr;
    DWORD subkeys = 1;
    DWORD values = 1;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kRunKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                         nullptr, nullptr, nullptr);
        RegCloseKey(key);
    }
    return subkeys == 0 && values == 0 && RegDeleteKeyA(HKEY_CURRENT_USER, kRunKey) == ERROR_SUCCESS;
}

// A profile without the Run key: removing is no failure, writing makes the key.
void missingRunKeyIsCreated()
{
    if (!removeEmptyRunKey()) {
        std::printf("note: the Run key cannot be taken away here; not tested\n");
        return;
    }
    CHECK(!runKeyExists());
    CHECK_EQ(calend::APAGA_AUTORUN(kName), "");
    CHECK(!runKeyExists());
    CHECK_EQ(calend::GRA_AUTORUN(kName, "C:\\P_CALENDARIO.EXE"), "");
    CHECK(runValue(HKEY_CURRENT_USER, kName) == std::optional<std::string>("\"C:\\P_CALENDARIO.EXE\""));
    deleteRunValue(HKEY_CURRENT_USER, kName);
}

// (value in the Run key) -> whether it is this program's entry.
void presenceNamesThisProgram()
{
    const std::filesystem::path program = L"e:/Meus Programas/Calend/p_calendario.exe";
    const struct
    {
        const char *data;
        bool present;
    } cases[] = {
        {"\"E:\\MEUS PROGRAMAS\\CALEND\\P_CALENDARIO.EXE\"", true},
        // as versions before the quotes wrote it
        {"E:\\MEUS PROGRAMAS\\CALEND\\P_CALENDARIO.EXE", true},
        {"e:\\Meus Programas\\Calend\\P_Calendario.exe", true},
        {"\"D:\\CALEND\\P_CALENDARIO.EXE\"", false},
        {"E:\\MEUS.EXE PROGRAMAS\\CALEND\\P_CALENDARIO.EXE", false},
        {"", false},
    };
    for (const auto &entry : cases) {
        CHECK(setRunValue(HKEY_CURRENT_USER, kName, entry.data));
        if (calend::autostartEntryPresent(kName, program) != entry.present)
            std::printf("FAIL presence of \"%s\": expected %d\n", entry.data, entry.present);
        CHECK(calend::autostartEntryPresent(kName, program) == entry.present);
    }
    // An old unquoted entry is removed like a new one.
    CHECK(setRunValue(HKEY_CURRENT_USER, kName, "E:\\MEUS PROGRAMAS\\CALEND\\P_CALENDARIO.EXE"));
    CHECK_EQ(calend::APAGA_AUTORUN(kName), "");
    CHECK(!calend::autostartEntryPresent(kName, program));
    CHECK_EQ(calend::registerAutostart(kName, program), "");
    CHECK(calend::autostartEntryPresent(kName, program));
    CHECK_EQ(calend::APAGA_AUTORUN(kName), "");
    CHECK(!calend::autostartEntryPresent(kName, program));
}

} // namespace

int main()
{
    // A value already there (on a real machine) is put back at the end.
    const std::optional<std::string> before = runValue(HKEY_CURRENT_USER, kName);
    // The tests need the key; a fresh profile may not have it yet.
    if (!runKeyExists()) {
        CHECK(setRunValue(HKEY_CURRENT_USER, "OUTRO_PROGRAMA", "x"));
        deleteRunValue(HKEY_CURRENT_USER, "OUTRO_PROGRAMA");
    }

    wintest::run("writesAQuotedStringValue", writesAQuotedStringValue);
    wintest::run("widePathRoundTrips", widePathRoundTrips);
    wintest::run("registerWritesTheUpperCasedPath", registerWritesTheUpperCasedPath);
    wintest::run("writingReplaces", writingReplaces);
    wintest::run("removingLeavesOtherEntries", removingLeavesOtherEntries);
    wintest::run("removingAlsoTriesTheMachine", removingAlsoTriesTheMachine);
    wintest::run("missingRunKeyIsCreated", missingRunKeyIsCreated);
    wintest::run("presenceNamesThisProgram", presenceNamesThisProgram);

    if (before)
        setRunValue(HKEY_CURRENT_USER, kName, *before);
    return wintest::finish();
}
