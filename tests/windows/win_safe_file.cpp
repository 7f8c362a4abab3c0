// Whole-file reads and saves on Windows: the notes file read while nobody may write
// it, temporary names of their own, stale ones cleared, stamps, backups and the
// Windows error numbers.
#include "check.h"
#include "storage/errors.h"
#include "storage/file_stamp.h"
#include "storage/safe_file.h"
#include "storage/temporary_files.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <windows.h>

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
    return wintest::finish();
}
