// Reads and saves on Windows.
#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif

#include "errors.h"
#include "file_metadata.h"
#include "safe_file.h"
#include "temporary_files.h"

#include <algorithm>
#include <string>
#include <windows.h>

namespace calend {

namespace {

namespace fs = std::filesystem;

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
            DeleteFileW(path.c_str());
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

// Reads a regular file with the given sharing; the handle's information comes along.
ByteBuffer readRegularFile(const fs::path &file, DWORD sharing, BY_HANDLE_FILE_INFORMATION &info)
{
    // A folder fails here with "access denied", as it should.
    Handle in(CreateFileW(file.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                          nullptr));
    if (!in.valid())
        fail(FileStage::Open, GetLastError());
    // A device or pipe is no data file.
    if (GetFileType(in.handle) != FILE_TYPE_DISK)
        fail(FileStage::Open, ERROR_ACCESS_DENIED);
    if (!GetFileInformationByHandle(in.handle, &info))
        fail(FileStage::Read, GetLastError());

    ByteBuffer bytes;
    bytes.resize(metadataOf(info).size);
    std::size_t used = 0;
    while (used < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - used, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(in.handle, bytes.data() + used, chunk, &got, nullptr))
            fail(FileStage::Read, GetLastError());
        if (got == 0)
            break; // the file shrank meanwhile
        used += got;
    }
    bytes.resize(used);
    return bytes;
}

constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

// Opens the old file the way replacing it needs (writing and deleting, sharing
// everything), so a file that another program holds open fails as a sharing
// violation (32), the number users know, rather than as the rename's "access denied".
// Returns the failure's error number, 0 when the file may be replaced.
DWORD replaceBlocker(const fs::path &file)
{
    HANDLE probe = CreateFileW(file.c_str(), GENERIC_WRITE | DELETE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE)
        return GetLastError();
    CloseHandle(probe);
    return 0;
}

// A new file of our own beside `file`, never one that was there already.
void createBeside(const fs::path &file, TemporaryFile &temp)
{
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::wstring name = file.filename().wstring();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The random part is plain ASCII, so it widens byte by byte.
        const std::string suffix = temporaryNameFor("", "tmp");
        const fs::path path = folder / (name + std::wstring(suffix.begin(), suffix.end()));
        temp.handle =
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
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
    const DWORD attributes = GetFileAttributesW(file.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0)
        fail(FileStage::Create, ERROR_ACCESS_DENIED);
    if (exists) {
        const DWORD blocker = replaceBlocker(file);
        if (blocker != 0 && blocker != ERROR_FILE_NOT_FOUND)
            fail(FileStage::Create, blocker);
    }

    TemporaryFile temp;
    createBeside(file, temp);

    std::size_t written = 0;
    while (written < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
        DWORD put = 0;
        if (!WriteFile(temp.handle, bytes.data() + written, chunk, &put, nullptr))
            fail(FileStage::Write, GetLastError());
        if (put == 0)
            fail(FileStage::Write, ERROR_DISK_FULL);
        written += put;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!FlushFileBuffers(temp.handle) || !GetFileInformationByHandle(temp.handle, &info))
        fail(FileStage::Close, GetLastError());
    HANDLE handle = temp.handle;
    temp.handle = INVALID_HANDLE_VALUE;
    if (!CloseHandle(handle))
        fail(FileStage::Close, GetLastError());
    if (!MoveFileExW(temp.path.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DWORD error = GetLastError();
        // Opened by another program since the check above: say so, as the check would have.
        if (error == ERROR_ACCESS_DENIED && replaceBlocker(file) == ERROR_SHARING_VIOLATION)
            error = ERROR_SHARING_VIOLATION;
        fail(FileStage::Create, error);
    }
    temp.kept = true;
    return stampFor(info, bytes);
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
    Handle handle(CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES,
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

#endif
