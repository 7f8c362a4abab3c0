// Reads and saves on Windows.
#ifndef NOMINMAX
#define NOMINMAX
#endif

#include "errors.h"
#include "file_metadata.h"
#include "interrupted_saves.h"
#include "safe_file.h"
#include "temporary_files.h"

#include <algorithm>
#include <optional>
#include <string>
#include <windows.h>

namespace calend {

namespace {

namespace fs = std::filesystem;

// How long a save waits out another program that holds the file or its new temporary
// file for a moment (an antivirus, the search indexer, a sync client) before it gives
// up, and how often it tries meanwhile.
constexpr ULONGLONG kBusyWaitMs = 2000;
constexpr DWORD kBusyRetryStepMs = 50;

// Failures another program's brief hold on a file gives.
bool isBusy(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
           error == ERROR_LOCK_VIOLATION || error == ERROR_UNABLE_TO_REMOVE_REPLACED ||
           error == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
}

// Runs `attempt` (0 or the error it met) until it succeeds, fails for another reason
// than a hold, or kBusyWaitMs have passed; returns its last result.
template <typename Attempt> DWORD retryWhileBusy(Attempt attempt)
{
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        const DWORD error = attempt();
        if (error == 0 || !isBusy(error) || GetTickCount64() - start >= kBusyWaitMs)
            return error;
        Sleep(kBusyRetryStepMs);
    }
}

// The longest path the plain Win32 calls take (a folder's limit, below MAX_PATH).
constexpr std::size_t kPlainPathLimit = 248;

// `path` in the form Windows takes past MAX_PATH ("\\?\C:\..." or
// "\\?\UNC\server\share\..."), which skips the usual clean-up of the text, so that
// is done first; a shorter path stays as it is.
fs::path longPathForm(const fs::path &path)
{
    const std::wstring &text = path.native();
    if (text.size() < kPlainPathLimit || text.starts_with(LR"(\\?\)"))
        return path;
    std::error_code failed;
    fs::path full = path.is_absolute() ? path : fs::absolute(path, failed);
    if (failed)
        return path;
    full = full.lexically_normal();
    full.make_preferred();
    const std::wstring &fullText = full.native();
    if (fullText.starts_with(LR"(\\?\)"))
        return full;
    if (fullText.starts_with(LR"(\\)"))
        return fs::path(LR"(\\?\UNC\)" + fullText.substr(2));
    return fs::path(LR"(\\?\)" + fullText);
}

[[noreturn]] void fail(FileStage stage, DWORD systemError)
{
    const int error = static_cast<int>(systemError);
    throw Error(ioCodeFromSystemError(error, stage), stage, error);
}

struct Handle
{
    HANDLE handle = INVALID_HANDLE_VALUE;

    explicit Handle(HANDLE h) : handle(h) {}
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    ~Handle()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
    bool valid() const { return handle != INVALID_HANDLE_VALUE; }
};

// Closes the temporary file and removes it unless it has replaced the target.
struct TemporaryFile
{
    HANDLE handle = INVALID_HANDLE_VALUE;
    fs::path path;
    bool kept = false;

    ~TemporaryFile()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
        if (!path.empty() && !kept)
            DeleteFileW(longPathForm(path).c_str());
    }
};

FileMetadata metadataOf(const BY_HANDLE_FILE_INFORMATION &info)
{
    const std::uint64_t ticks = (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                info.ftLastWriteTime.dwLowDateTime;
    const std::uint64_t size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return {static_cast<std::int64_t>(ticks) * 100, size}; // FILETIME counts 100 ns steps
}

FileStamp stampFor(const BY_HANDLE_FILE_INFORMATION &info, std::string_view bytes)
{
    return {metadataOf(info).modifiedNs, bytes.size(), contentHash(bytes)};
}

// The bytes of an open file from where it stands, about `expected` of them; 0 or the
// error of the failure.
DWORD readOpenFile(HANDLE in, std::uint64_t expected, ByteBuffer &bytes)
{
    bytes.resize(expected);
    std::size_t used = 0;
    while (used < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - used, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(in, bytes.data() + used, chunk, &got, nullptr))
            return GetLastError();
        if (got == 0)
            break; // the file shrank meanwhile
        used += got;
    }
    bytes.resize(used);
    return 0;
}

// 0, or the error of the failure (ERROR_DISK_FULL when the disk takes nothing more).
DWORD writeAll(HANDLE out, std::string_view bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
        DWORD put = 0;
        if (!WriteFile(out, bytes.data() + written, chunk, &put, nullptr))
            return GetLastError();
        if (put == 0)
            return ERROR_DISK_FULL;
        written += put;
    }
    return 0;
}

// Reads a regular file with the given sharing; the handle's information comes along.
ByteBuffer readRegularFile(const fs::path &file, DWORD sharing, BY_HANDLE_FILE_INFORMATION &info)
{
    // A folder fails here with "access denied", as it should.
    Handle in(CreateFileW(longPathForm(file).c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!in.valid())
        fail(FileStage::Open, GetLastError());
    // A device or pipe is no data file.
    if (GetFileType(in.handle) != FILE_TYPE_DISK)
        fail(FileStage::Open, ERROR_ACCESS_DENIED);
    if (!GetFileInformationByHandle(in.handle, &info))
        fail(FileStage::Read, GetLastError());
    ByteBuffer bytes;
    if (const DWORD error = readOpenFile(in.handle, metadataOf(info).size, bytes); error != 0)
        fail(FileStage::Read, error);
    return bytes;
}

constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

// Opens the old file the way replacing it needs (writing and deleting, sharing
// everything), so a file that another program holds open fails as a sharing
// violation (32), the number users know, rather than as the rename's "access denied".
// Returns the failure's error number, 0 when the file may be replaced; `links` is
// then how many names the file has.
DWORD replaceBlocker(const fs::path &file, DWORD &links)
{
    Handle probe(CreateFileW(longPathForm(file).c_str(), GENERIC_WRITE | DELETE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe.valid())
        return GetLastError();
    BY_HANDLE_FILE_INFORMATION info{};
    links = GetFileInformationByHandle(probe.handle, &info) ? info.nNumberOfLinks : 1;
    return 0;
}

// A new file of our own beside `file`, never one that was there already, named
// `name` gives.
template <typename Name> void createBeside(const fs::path &file, TemporaryFile &temp, Name name)
{
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The names are plain ASCII past the file's own, so they widen byte by byte.
        const std::string suffix = name();
        const fs::path path =
            folder / (file.filename().wstring() + std::wstring(suffix.begin(), suffix.end()));
        temp.handle = CreateFileW(longPathForm(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (temp.handle != INVALID_HANDLE_VALUE) {
            temp.path = path;
            return;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            fail(FileStage::Create, error);
    }
    fail(FileStage::Create, ERROR_FILE_EXISTS);
}

// Writes, flushes and closes the temporary file; its information comes along.
void writeWhole(TemporaryFile &temp, std::string_view bytes, BY_HANDLE_FILE_INFORMATION &info)
{
    if (const DWORD error = writeAll(temp.handle, bytes); error != 0)
        fail(FileStage::Write, error);
    if (!FlushFileBuffers(temp.handle) || !GetFileInformationByHandle(temp.handle, &info))
        fail(FileStage::Close, GetLastError());
    HANDLE handle = temp.handle;
    temp.handle = INVALID_HANDLE_VALUE;
    if (!CloseHandle(handle))
        fail(FileStage::Close, GetLastError());
}

// The bytes with the stamp of what was read. `share` is what others may do with
// the file meanwhile: FILE_SHARE_READ alone makes a file open for writing elsewhere
// fail, so a half-written file is never read.
StampedBytes readStamped(const std::filesystem::path &file, DWORD share)
{
    BY_HANDLE_FILE_INFORMATION info{};
    StampedBytes read;
    read.bytes = readRegularFile(file, share, info);
    read.stamp = stampFor(info, read.bytes.view());
    return read;
}

// The copy of a file's old contents a save in place keeps, and its note of what the
// save writes (see interrupted_saves.h). Removed when the save ends, the copy first.
struct KeptCopy
{
    TemporaryFile intent;
    TemporaryFile file; // destroyed before the note
};

// Keeps `old` in "<name>.old-<pid>-<random>" beside `file`, named so only once whole,
// with the note of what the save writes; leaves `copy` empty where it cannot be made
// (the old contents are then kept in memory alone).
void keepOldContents(const fs::path &file, std::string_view old, std::string_view bytes, KeptCopy &copy)
{
    try {
        TemporaryFile partial;
        createBeside(file, partial, [] { return temporaryNameFor("", "tmp"); });
        BY_HANDLE_FILE_INFORMATION info{};
        writeWhole(partial, old, info);
        const std::wstring tmpName = partial.path.filename().wstring();
        const std::wstring prefix = file.filename().wstring() + L".tmp-";
        const fs::path whole = partial.path.parent_path() /
                               (file.filename().wstring() + L".old-" + tmpName.substr(prefix.size()));
        if (!MoveFileExW(longPathForm(partial.path).c_str(), longPathForm(whole).c_str(),
                         MOVEFILE_WRITE_THROUGH))
            return;
        partial.kept = true;
        copy.file.path = whole;
        const std::string intent = intentText({bytes.size(), contentHash(bytes)});
        const fs::path intentPath = intentPathFor(whole);
        copy.intent.handle = CreateFileW(longPathForm(intentPath).c_str(), GENERIC_WRITE, 0, nullptr,
                                         CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (copy.intent.handle == INVALID_HANDLE_VALUE)
            return;
        copy.intent.path = intentPath;
        writeWhole(copy.intent, intent, info);
    } catch (const Error &) {
        // What was made goes; the save keeps the old contents in memory.
    }
}

// Puts `bytes` in the place of the open file's contents and on disk; 0 or the error.
DWORD rewrite(HANDLE file, std::string_view bytes, FileStage &stage)
{
    stage = FileStage::Write;
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN) || !SetEndOfFile(file))
        return GetLastError();
    if (const DWORD error = writeAll(file, bytes); error != 0)
        return error;
    stage = FileStage::Close;
    return FlushFileBuffers(file) ? 0 : GetLastError();
}

// Saves into the file itself, for a file with several names (hard links), which a
// new file in its place would part.
FileStamp writeInPlace(const fs::path &file, std::string_view bytes)
{
    HANDLE opened = INVALID_HANDLE_VALUE;
    const DWORD openError = retryWhileBusy([&] {
        opened = CreateFileW(longPathForm(file).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        return opened == INVALID_HANDLE_VALUE ? GetLastError() : DWORD(0);
    });
    if (openError != 0)
        fail(FileStage::Create, openError);
    Handle target(opened);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(target.handle, &info))
        fail(FileStage::Create, GetLastError());
    ByteBuffer old;
    if (const DWORD error = readOpenFile(target.handle, metadataOf(info).size, old); error != 0)
        fail(FileStage::Create, error);

    // The old contents stay whole until the new ones are on disk: in a copy beside the
    // file, which outlives a crash and which the next start puts back, or in memory.
    KeptCopy copy;
    keepOldContents(file, old.view(), bytes, copy);

    FileStage stage = FileStage::Write;
    if (const DWORD error = rewrite(target.handle, bytes, stage); error != 0) {
        FileStage ignored = stage;
        // Leaves the copy for the next start when the old contents cannot be put back.
        const bool putBack = rewrite(target.handle, old.view(), ignored) == 0;
        copy.file.kept = !putBack;
        copy.intent.kept = !putBack;
        fail(stage, error);
    }
    if (!GetFileInformationByHandle(target.handle, &info))
        fail(FileStage::Close, GetLastError());
    return stampFor(info, bytes);
}

// Gives the new file the old one's hidden, system and other kept attributes where the
// replace itself would not (a file system without ReplaceFileW, or one that drops them).
void copyAttributes(DWORD from, const fs::path &to)
{
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if ((from & kKept) != 0)
        SetFileAttributesW(longPathForm(to).c_str(), from & kKept);
}

// Puts the whole temporary file in the place of `file`: ReplaceFileW keeps the old
// file's ACL, attributes, alternate streams and creation time; where the file system
// has no ReplaceFileW, or there is no old file, a plain rename. 0 or the error.
DWORD putInPlace(TemporaryFile &temp, const fs::path &file, bool exists)
{
    const std::wstring from = longPathForm(temp.path).native();
    const std::wstring to = longPathForm(file).native();
    const auto rename = [&] {
        return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? DWORD(0)
                   : GetLastError();
    };
    if (!exists)
        return retryWhileBusy(rename);
    DWORD error = retryWhileBusy([&] {
        return ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                            nullptr)
                   ? DWORD(0)
                   : GetLastError();
    });
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
        // The old file is gone from its name: the temporary is now the only whole
        // version, and is never removed (the next start puts it in place if this fails).
        temp.kept = true;
        return retryWhileBusy(rename);
    }
    if (error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_PARAMETER)
        error = retryWhileBusy(rename);
    return error;
}

} // namespace

std::string readFileBytes(const std::filesystem::path &file)
{
    BY_HANDLE_FILE_INFORMATION info{};
    return std::string(readRegularFile(file, kShareReadWrite, info).view());
}

StampedBytes readStampedFile(const std::filesystem::path &file)
{
    return readStamped(file, kShareReadWrite);
}

std::string readFileBytesDenyWrite(const std::filesystem::path &file)
{
    BY_HANDLE_FILE_INFORMATION info{};
    return std::string(readRegularFile(file, FILE_SHARE_READ, info).view());
}

StampedBytes readStampedFileDenyWrite(const std::filesystem::path &file)
{
    return readStamped(file, FILE_SHARE_READ);
}

FileStamp replaceFileContents(const std::filesystem::path &file, std::string_view bytes)
{
    // A file the user made read-only is not replaced behind their back (the rename
    // alone would not refuse everywhere), nor is a folder in the file's place.
    WIN32_FILE_ATTRIBUTE_DATA old{};
    const bool exists = GetFileAttributesExW(longPathForm(file).c_str(), GetFileExInfoStandard, &old) != 0;
    if (exists && (old.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0)
        fail(FileStage::Create, ERROR_ACCESS_DENIED);
    if (exists) {
        DWORD links = 1;
        // Another program's brief hold (an antivirus, the indexer) is waited out.
        const DWORD blocker = retryWhileBusy([&] { return replaceBlocker(file, links); });
        if (blocker != 0 && blocker != ERROR_FILE_NOT_FOUND)
            fail(FileStage::Create, blocker);
        // A new file would part the names of a file with several links.
        if (blocker == 0 && links > 1)
            return writeInPlace(file, bytes);
    }

    // The name says what the file will hold, so that a start after an interrupted
    // replace tells a whole one, maybe the only whole version, from one cut short.
    const std::uint64_t hash = contentHash(bytes);
    TemporaryIntent intent{bytes.size(), hash, std::nullopt};
    if (exists)
        intent.replacedSize = (static_cast<std::uint64_t>(old.nFileSizeHigh) << 32) | old.nFileSizeLow;
    TemporaryFile temp;
    createBeside(file, temp, [&] { return temporaryNameFor("", intent); });
    BY_HANDLE_FILE_INFORMATION info{};
    writeWhole(temp, bytes, info);
    if (exists)
        copyAttributes(old.dwFileAttributes, temp.path);
    if (DWORD error = putInPlace(temp, file, exists); error != 0) {
        // Opened by another program since the check above: say so, as the check would have.
        DWORD links = 1;
        if (error != ERROR_SHARING_VIOLATION && isBusy(error) &&
            replaceBlocker(file, links) == ERROR_SHARING_VIOLATION)
            error = ERROR_SHARING_VIOLATION;
        fail(FileStage::Create, error);
    }
    temp.kept = true;
    return {metadataOf(info).modifiedNs, bytes.size(), hash};
}

void replaceFileContentsUnstamped(const std::filesystem::path &file, std::string_view bytes)
{
    replaceFileContents(file, bytes);
}

std::optional<std::filesystem::path> keepBackup(const std::filesystem::path &file)
{
    if (!isRegularFile(file))
        return std::nullopt;
    const std::string bytes = readFileBytes(file);
    const BackupPlace place = backupPlaceFor(file, bytes);
    if (!place.holdsTheseBytes)
        replaceFileContents(place.path, bytes);
    return place.path;
}

std::optional<FileMetadata> regularFileMetadata(const std::filesystem::path &file)
{
    Handle handle(CreateFileW(longPathForm(file).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!handle.valid() || GetFileType(handle.handle) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(handle.handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    return metadataOf(info);
}

} // namespace calend
