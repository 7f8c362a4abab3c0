// Whole-file reads and saves on Windows: the notes file read while nobody may write
// it, temporary names of their own, stale ones cleared, stamps, backups, the Windows
// error numbers, what a save keeps of the file (attributes, hard links), another
// program's brief hold waited out, long paths and the user's state folder.
#include "check.h"
#include "storage/errors.h"
#include "storage/file_metadata.h"
#include "storage/file_stamp.h"
#include "storage/safe_file.h"
#include "storage/temporary_files.h"
#include "storage/user_state.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

namespace fs = std::filesystem;

namespace {

struct Scratch
{
    fs::path folder;
    Scratch()
    {
        folder = fs::temp_directory_path() / ("calend-safe-" + std::to_string(GetCurrentProcessId()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~Scratch()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

std::string contents(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void putContents(const fs::path &file, const std::string &bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

int entryCount(const fs::path &folder)
{
    return static_cast<int>(std::distance(fs::directory_iterator(folder), {}));
}

template <typename Action> std::string errorOf(Action &&action)
{
    try {
        action();
    } catch (const calend::Error &e) {
        return e.what();
    }
    return "";
}

// Another program's handle on the file.
struct OtherHandle
{
    HANDLE handle;
    OtherHandle(const fs::path &file, DWORD access, DWORD sharing)
        : handle(CreateFileW(file.c_str(), access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr))
    {}
    ~OtherHandle()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
    OtherHandle(const OtherHandle &) = delete;
    OtherHandle &operator=(const OtherHandle &) = delete;
};

void notesReadRefusesAFileBeingWritten(const Scratch &scratch)
{
    const fs::path file = scratch.folder / "CALENDARIO_ANOTA.TXT";
    putContents(file, "notes");
    {
        OtherHandle writer(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
        CHECK(writer.handle != INVALID_HANDLE_VALUE);
        CHECK_EQ(errorOf([&] { calend::readFileBytesDenyWrite(file); }), "I/O error 32");
        try {
            calend::readFileBytesDenyWrite(file);
        } catch (const calend::Error &e) {
            CHECK(e.stage() == calend::FileStage::Open);
            CHECK(e.systemError() == ERROR_SHARING_VIOLATION);
        }
        // The tables are read as before, letting others write.
        CHECK_EQ(calend::readFileBytes(file), "notes");
    }
    {
        // Another reader is welcome.
        OtherHandle reader(file, GENERIC_READ, FILE_SHARE_READ);
        CHECK(reader.handle != INVALID_HANDLE_VALUE);
        CHECK_EQ(calend::readFileBytesDenyWrite(file), "notes");
    }
    CHECK_EQ(calend::readFileBytesDenyWrite(file), "notes");
}

void devicesAreNoFiles(const Scratch &)
{
    CHECK(!calend::isRegularFile("NUL"));
    CHECK_EQ(errorOf([] { calend::readFileBytes("NUL"); }), "File access denied");
}

void isRegularFile(const Scratch &scratch)
{
    const fs::path file = scratch.folder / "CALENDARIO_SITES.TXT";
    CHECK(!calend::isRegularFile(file));
    putContents(file, "x");
    CHECK(calend::isRegularFile(file));
    CHECK(!calend::isRegularFile(scratch.folder));
}

// The temporary file has a name of its own: what sits on the name earlier versions
// used does not stop a save.
void temporaryNamesOfTheirOwn(const Scratch &scratch)
{
    const fs::path file = scratch.folder / "CALENDARIO_EXEC.TXT";
    putContents(file, "saved");
    fs::path earlierName = file;
    earlierName += ".tmp-" + std::to_string(GetCurrentProcessId());
    fs::create_directory(earlierName);
    calend::replaceFileContents(file, "new");
    CHECK_EQ(contents(file), "new");
    CHECK(entryCount(scratch.folder) == 2);
}

void staleTemporaryFilesCleared(const Scratch &scratch)
{
    const std::string data = "CALENDARIO_ANOTA.TXT";
    const fs::path ended = scratch.folder / (data + ".tmp-2147483632-0a1b2c3d4e5f");
    const fs::path running = scratch.folder / calend::temporaryNameFor(data);
    const fs::path otherFile = scratch.folder / "CALENDARIO_SITES.TXT.tmp-2147483632-0a1b2c3d4e5f";
    putContents(ended, "left over");
    putContents(running, "being written");
    putContents(otherFile, "not ours");
    CHECK(!calend::processIsRunning(2147483632L));
    CHECK(calend::processIsRunning(static_cast<long>(GetCurrentProcessId())));

    calend::removeStaleTemporaryFiles(scratch.folder, data);
    CHECK(!fs::exists(ended));
    CHECK(fs::exists(running));
    CHECK(fs::exists(otherFile));
}

void stamps(const Scratch &scratch)
{
    const fs::path file = scratch.folder / "CALENDARIO_SITES.TXT";
    const calend::FileStamp saved = calend::replaceFileContents(file, "1\r\n1\r\nx\xA6\r\n");
    CHECK(saved.size == 10);
    CHECK(calend::stampOf(file) == saved);
    CHECK(calend::readStampedFile(file).stamp == saved);
    CHECK(!calend::fileChangedSince(file, saved));

    putContents(file, "1\r\n1\r\ny\xA6\r\n");
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::minutes(1));
    CHECK(calend::fileChangedSince(file, saved));
    fs::remove(file);
    CHECK(calend::fileChangedSince(file, saved));
    CHECK(!calend::stampOf(file).has_value());
}

void backups(const Scratch &scratch)
{
    const fs::path file = scratch.folder / "CALENDARIO_SITES.TXT";
    calend::keepBackup(file);
    CHECK(entryCount(scratch.folder) == 0);
    putContents(file, "table");
    putContents(scratch.folder / "CALENDARIO_SITES.TXT.bak", "an earlier backup");
    // The earlier backup stays; the new one takes the next name, once.
    CHECK(calend::keepBackup(file) == scratch.folder / "CALENDARIO_SITES.TXT.1.bak");
    CHECK(calend::keepBackup(file) == scratch.folder / "CALENDARIO_SITES.TXT.1.bak");
    CHECK_EQ(contents(scratch.folder / "CALENDARIO_SITES.TXT.bak"), "an earlier backup");
    CHECK_EQ(contents(scratch.folder / "CALENDARIO_SITES.TXT.1.bak"), "table");
    CHECK(entryCount(scratch.folder) == 3);
}

// Windows numbers are the classic ones already and keep their short form.
void errorNumbersStay(const Scratch &)
{
    CHECK(calend::ioCodeFromSystemError(ERROR_SHARING_VIOLATION, calend::FileStage::Open) == 32);
    CHECK(calend::ioCodeFromSystemError(ERROR_ACCESS_DENIED, calend::FileStage::Create) == 5);
    CHECK_EQ(calend::ioErrorText(32), "I/O error 32");
    CHECK_EQ(calend::Error(32, calend::FileStage::Open, 32).what(), "I/O error 32");
}

// A hidden or system file stays so: the save keeps the old file's attributes (and,
// through ReplaceFileW, its ACL and alternate streams, which Wine does not keep).
void attributesKept(const Scratch &scratch)
{
    const fs::path file = scratch.folder / "CALENDARIO_SITES.TXT";
    putContents(file, "old");
    CHECK(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    if ((GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN) == 0) {
        std::printf("note: this file system keeps no hidden attribute; not shown here\n");
        return;
    }
    calend::replaceFileContents(file, "new");
    CHECK_EQ(contents(file), "new");
    const DWORD attributes = GetFileAttributesW(file.c_str());
    CHECK((attributes & FILE_ATTRIBUTE_HIDDEN) != 0);
    CHECK((attributes & FILE_ATTRIBUTE_SYSTEM) != 0);
    CHECK(entryCount(scratch.folder) == 1);
}

DWORD linkCount(const fs::path &file)
{
    OtherHandle reader(file, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileInformationByHandle(reader.handle, &info) ? info.nNumberOfLinks : 0;
}

// The file's security descriptor in SDDL, its DACL alone; empty when unreadable.
std::wstring daclOf(const fs::path &file)
{
    DWORD size = 0;
    GetFileSecurityW(file.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
    std::vector<unsigned char> descriptor(size);
    wchar_t *text = nullptr;
    if (size == 0 ||
        !GetFileSecurityW(file.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(), size, &size) ||
        !ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor.data(), SDDL_REVISION_1,
                                                              DACL_SECURITY_INFORMATION, &text, nullptr))
        return {};
    std::wstring dacl(text);
    LocalFree(text);
    return dacl;
}

// An explicit ACL the user gave the file stays with it.
void aclKept(const Scratch &scratch)
{
    const fs::path file = scratch.folder / "CALENDARIO_ANOTA.TXT";
    putContents(file, "old");
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    CHECK(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;FA;;;WD)(A;;FR;;;BU)",
                                                               SDDL_REVISION_1, &descriptor, nullptr));
    CHECK(SetFileSecurityW(file.c_str(), DACL_SECURITY_INFORMATION, descriptor));
    LocalFree(descriptor);
    const std::wstring given = daclOf(file);
    if (given.find(L"(A;;FR;;;BU)") == std::wstring::npos) {
        std::printf("note: this file system keeps no ACL; not shown here\n");
        return;
    }
    calend::replaceFileContents(file, "new");
    CHECK_EQ(contents(file), "new");
    CHECK(daclOf(file) == given);
}

// A file with a second name is saved in place: both names show the new bytes, and
// no copy stays behind.
void hardLinksKept(const Scratch &scratch)
{
    const fs::path file = scratch.folder / "CALENDARIO_NOTAS.TXT";
    const fs::path other = scratch.folder / "notes elsewhere.txt";
    putContents(file, "the old notes");
    CHECK(CreateHardLinkW(other.c_str(), file.c_str(), nullptr));
    const calend::FileStamp saved = calend::replaceFileContents(file, "the new notes, longer");
    CHECK_EQ(contents(file), "the new notes, longer");
    CHECK_EQ(contents(other), "the new notes, longer");
    CHECK(saved == *calend::stampOf(file));
    CHECK(linkCount(file) == 2);
    CHECK(entryCount(scratch.folder) == 2);
}

// Another program holds the file without letting it be deleted (an antivirus, the
// indexer, a sync client): a short hold is waited out, a long one fails as a sharing
// violation with the old bytes whole and nothing left behind.
void briefHoldsWaitedOut(const Scratch &scratch)
{
    const fs::path file = scratch.folder / "CALENDARIO_EXEC.TXT";
    putContents(file, "old");
    {
        auto holder = std::make_unique<OtherHandle>(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
        CHECK(holder->handle != INVALID_HANDLE_VALUE);
        std::thread release([&holder] {
            Sleep(300);
            holder.reset();
        });
        CHECK_EQ(errorOf([&] { calend::replaceFileContents(file, "new"); }), "");
        release.join();
    }
    CHECK_EQ(contents(file), "new");
    {
        OtherHandle holder(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
        CHECK(holder.handle != INVALID_HANDLE_VALUE);
        CHECK_EQ(errorOf([&] { calend::replaceFileContents(file, "newer"); }), "I/O error 32");
    }
    CHECK_EQ(contents(file), "new");
    CHECK(entryCount(scratch.folder) == 1);
}

// A folder nested past MAX_PATH: the file is saved, saved again and read back.
void longPaths(const Scratch &scratch)
{
    std::wstring folder =
        LR"(\\?\)" + fs::absolute(scratch.folder).lexically_normal().make_preferred().wstring();
    std::vector<std::wstring> made;
    while (folder.size() < 300) {
        folder += L"\\pasta com um nome bem comprido de 40 caract";
        CHECK(CreateDirectoryW(folder.c_str(), nullptr));
        made.push_back(folder);
    }
    // The plain form, as the program builds it from the executable's folder.
    const fs::path file = fs::path(folder.substr(4)) / "CALENDARIO_ANOTA.TXT";
    CHECK(file.native().size() > 300);
    CHECK_EQ(errorOf([&] { calend::replaceFileContents(file, "first"); }), "");
    CHECK_EQ(errorOf([&] { calend::replaceFileContents(file, "second"); }), "");
    CHECK_EQ(errorOf([&] { CHECK_EQ(calend::readFileBytes(file), "second"); }), "");
    CHECK(calend::regularFileMetadata(file).has_value());
    // The test's own clean-up, which the library's remove_all cannot do past MAX_PATH.
    DeleteFileW((folder + L"\\CALENDARIO_ANOTA.TXT").c_str());
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        CHECK(RemoveDirectoryW(it->c_str()));
}

// The state folder is read wide: a profile outside the ANSI code page is found.
void stateFolderOfAnyName(const Scratch &)
{
    const std::wstring profile = L"C:\\Users\\\u041E\u043B\u044C\u0433\u0430\\AppData\\Local";
    wchar_t before[32768] = {};
    const bool had = GetEnvironmentVariableW(L"LOCALAPPDATA", before, 32768) != 0;
    CHECK(SetEnvironmentVariableW(L"LOCALAPPDATA", profile.c_str()));
    CHECK(calend::userStateFolder().wstring() == profile);
    SetEnvironmentVariableW(L"LOCALAPPDATA", had ? before : nullptr);
}

template <typename Case> void inFolder(const char *name, Case body)
{
    wintest::run(name, [&] {
        Scratch scratch;
        body(scratch);
    });
}

} // namespace

int main()
{
    inFolder("notesReadRefusesAFileBeingWritten", notesReadRefusesAFileBeingWritten);
    inFolder("devicesAreNoFiles", devicesAreNoFiles);
    inFolder("isRegularFile", isRegularFile);
    inFolder("temporaryNamesOfTheirOwn", temporaryNamesOfTheirOwn);
    inFolder("staleTemporaryFilesCleared", staleTemporaryFilesCleared);
    inFolder("stamps", stamps);
    inFolder("backups", backups);
    inFolder("errorNumbersStay", errorNumbersStay);
    inFolder("attributesKept", attributesKept);
    inFolder("aclKept", aclKept);
    inFolder("hardLinksKept", hardLinksKept);
    inFolder("briefHoldsWaitedOut", briefHoldsWaitedOut);
    inFolder("longPaths", longPaths);
    inFolder("stateFolderOfAnyName", stateFolderOfAnyName);
    return wintest::finish();
}
