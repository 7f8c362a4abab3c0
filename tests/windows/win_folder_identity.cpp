// One data folder, one key on Windows: every spelling of a folder (letter case,
// either separator, a trailing one, its short 8.3 name, a second drive letter)
// names the same lock and copies; another folder names others.
#include "check.h"
#include "storage/folder_key.h"
#include "storage/folder_state.h"

#include <cwctype>
#include <filesystem>
#include <string>
#include <vector>
#include <windows.h>

namespace fs = std::filesystem;

namespace {

struct Scratch
{
    fs::path folder;
    Scratch()
    {
        folder = fs::temp_directory_path() / ("calend-key-" + std::to_string(GetCurrentProcessId())) /
                 "Meus Programas" / "CALEND";
        fs::remove_all(folder.parent_path().parent_path());
        fs::create_directories(folder);
    }
    ~Scratch()
    {
        std::error_code ignored;
        fs::remove_all(folder.parent_path().parent_path(), ignored);
    }
};

std::wstring swapped(std::wstring text, bool upper)
{
    for (wchar_t &c : text)
        c = static_cast<wchar_t>(upper ? std::towupper(c) : std::towlower(c));
    return text;
}

std::wstring withSlashes(std::wstring text)
{
    for (wchar_t &c : text)
        if (c == L'\\')
            c = L'/';
    return text;
}

// The folder through a drive letter of its own (subst), where the system allows it.
struct SecondLetter
{
    std::wstring letter;
    explicit SecondLetter(const fs::path &target)
    {
        for (wchar_t drive = L'Q'; drive <= L'Y' && letter.empty(); ++drive) {
            const std::wstring name{drive, L':'};
            if (GetDriveTypeW((name + L"\\").c_str()) == DRIVE_NO_ROOT_DIR &&
                DefineDosDeviceW(0, name.c_str(), target.c_str()))
                letter = name;
        }
    }
    ~SecondLetter()
    {
        if (!letter.empty())
            DefineDosDeviceW(DDD_REMOVE_DEFINITION, letter.c_str(), nullptr);
    }
};

bool isFolder(const std::wstring &path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Wine shows the whole Unix file system as drive Z:, a second letter for every
// folder; empty on Windows.
std::wstring throughWineRoot(const fs::path &folder)
{
    using UnixName = char *(__cdecl *)(const wchar_t *);
    const FARPROC found = GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name");
    if (!found)
        return {};
    char *unixName = reinterpret_cast<UnixName>(reinterpret_cast<void (*)()>(found))(folder.c_str());
    if (!unixName)
        return {};
    std::wstring path = L"Z:";
    for (const char *c = unixName; *c; ++c)
        path += *c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*c));
    HeapFree(GetProcessHeap(), 0, unixName);
    return path;
}

} // namespace

int main()
{
    wintest::run("every spelling of one folder gives one key", [] {
        Scratch scratch;
        const std::wstring path = scratch.folder.native();
        const std::string key = calend::folderKey(scratch.folder);
        CHECK(key.size() == 16);
        for (const std::wstring &spelling :
             {swapped(path, true), swapped(path, false), withSlashes(path), path + L"\\", path + L"/",
              (scratch.folder.parent_path() / L".." / L"Meus Programas" / L"CALEND").native()})
            CHECK_EQ(calend::folderKey(fs::path(spelling)), key);

        wchar_t shortName[MAX_PATH];
        const DWORD length = GetShortPathNameW(path.c_str(), shortName, MAX_PATH);
        CHECK(length > 0 && length < MAX_PATH);
        std::printf("short name: %ls\n", shortName);
        CHECK_EQ(calend::folderKey(fs::path(shortName)), key);

        // The state kept for it: one lock name and one recovery folder.
        CHECK_EQ(calend::FolderState(fs::path(swapped(path, true))).instanceName(),
                 calend::FolderState(scratch.folder).instanceName());
        CHECK(calend::FolderState(fs::path(shortName)).recoveryFolder() ==
              calend::FolderState(scratch.folder).recoveryFolder());
    });

    wintest::run("a second drive letter reaches the same folder", [] {
        Scratch scratch;
        const SecondLetter subst(scratch.folder.parent_path());
        std::vector<std::wstring> spellings{throughWineRoot(scratch.folder)};
        if (!subst.letter.empty())
            spellings.push_back(subst.letter + L"\\CALEND");
        int tried = 0;
        for (const std::wstring &spelling : spellings) {
            if (spelling.empty() || !isFolder(spelling))
                continue; // that way to the folder is not there on this system
            std::printf("second letter: %ls\n", spelling.c_str());
            CHECK_EQ(calend::folderKey(fs::path(spelling)), calend::folderKey(scratch.folder));
            ++tried;
        }
        CHECK(tried > 0);
    });

    wintest::run("other folders get other keys", [] {
        Scratch scratch;
        const fs::path other = scratch.folder.parent_path() / L"Outros" / L"CALEND";
        fs::create_directories(other);
        CHECK(calend::folderKey(other) != calend::folderKey(scratch.folder));
        // Not made yet: named by its path, whatever its letter case.
        const fs::path missing = scratch.folder.parent_path() / L"Novo" / L"CALEND";
        CHECK_EQ(calend::folderKey(fs::path(swapped(missing.native(), true))), calend::folderKey(missing));
        CHECK(calend::folderKey(missing) != calend::folderKey(scratch.folder));
    });

    return wintest::finish();
}
