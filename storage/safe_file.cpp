#include "safe_file.h"

#include "errors.h"

#include <algorithm>
#include <cerrno>
#include <string>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace calend {

namespace {

[[noreturn]] void fail(FileStage stage, int systemError)
{
    throw IoError(ioCodeFromSystemError(systemError, stage), stage, systemError);
}

#ifdef _WIN32
int processId()
{
    return static_cast<int>(GetCurrentProcessId());
}
#else
int processId()
{
    return static_cast<int>(getpid());
}
#endif

// Beside the target, so the final rename stays within one file system.
std::filesystem::path temporaryPathFor(const std::filesystem::path &file)
{
    std::filesystem::path temp = file;
    temp += ".tmp-" + std::to_string(processId());
    return temp;
}

} // namespace

#ifdef _WIN32

namespace {

// Closes the temporary file and removes it unless it has replaced the target.
struct TemporaryFile
{
    HANDLE handle;
    std::filesystem::path path;
    bool kept = false;

    ~TemporaryFile()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
        if (!kept)
            DeleteFileW(path.c_str());
    }
};

// Opens the old file the way replacing it needs (writing and deleting, sharing
// everything), so a file that another program holds open fails as a sharing
// violation (32), the number users know, rather than as the rename's "access denied".
// Returns the failure's error number, 0 when the file may be replaced.
DWORD replaceBlocker(const std::filesystem::path &file)
{
    HANDLE probe = CreateFileW(file.c_str(), GENERIC_WRITE | DELETE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE)
        return GetLastError();
    CloseHandle(probe);
    return 0;
}

} // namespace

std::string readFileBytes(const std::filesystem::path &file)
{
    // A folder fails here with "access denied", as it should.
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        fail(FileStage::Open, static_cast<int>(GetLastError()));

    std::string bytes;
    LARGE_INTEGER size{};
    bool ok = GetFileSizeEx(handle, &size) != 0;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(size.QuadPart));
        std::size_t used = 0;
        while (ok && used < bytes.size()) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - used, 1u << 30));
            DWORD got = 0;
            ok = ReadFile(handle, bytes.data() + used, chunk, &got, nullptr) != 0;
            if (ok && got == 0)
                break; // the file shrank meanwhile
            used += got;
        }
        bytes.resize(used);
    }
    const int error = ok ? 0 : static_cast<int>(GetLastError());
    CloseHandle(handle);
    if (!ok)
        fail(FileStage::Read, error);
    return bytes;
}

void replaceFileContents(const std::filesystem::path &file, std::string_view bytes)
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
            fail(FileStage::Create, static_cast<int>(blocker));
    }

    TemporaryFile temp{INVALID_HANDLE_VALUE, temporaryPathFor(file)};
    temp.handle = CreateFileW(temp.path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (temp.handle == INVALID_HANDLE_VALUE)
        fail(FileStage::Create, static_cast<int>(GetLastError()));

    std::size_t written = 0;
    while (written < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
        DWORD put = 0;
        if (!WriteFile(temp.handle, bytes.data() + written, chunk, &put, nullptr))
            fail(FileStage::Write, static_cast<int>(GetLastError()));
        if (put == 0)
            throw IoError(kDiskFull, FileStage::Write);
        written += put;
    }
    if (!FlushFileBuffers(temp.handle))
        fail(FileStage::Close, static_cast<int>(GetLastError()));
    HANDLE handle = temp.handle;
    temp.handle = INVALID_HANDLE_VALUE;
    if (!CloseHandle(handle))
        fail(FileStage::Close, static_cast<int>(GetLastError()));
    if (!MoveFileExW(temp.path.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DWORD error = GetLastError();
        // Opened by another program since the check above: say so, as the check would have.
        if (error == ERROR_ACCESS_DENIED && replaceBlocker(file) == ERROR_SHARING_VIOLATION)
            error = ERROR_SHARING_VIOLATION;
        fail(FileStage::Create, static_cast<int>(error));
    }
    temp.kept = true;
}

#else

namespace {

struct Descriptor
{
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Closes the temporary file and removes it unless it has replaced the target.
struct TemporaryFile
{
    int fd;
    std::filesystem::path path;
    bool kept = false;

    ~TemporaryFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (!kept)
            ::unlink(path.c_str());
    }
};

int flushToDisk(int fd)
{
#ifdef __linux__
    return ::fdatasync(fd);
#else
    return ::fsync(fd);
#endif
}

} // namespace

std::string readFileBytes(const std::filesystem::path &file)
{
    Descriptor in{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0)
        fail(FileStage::Open, errno);
    struct stat info
    {};
    if (::fstat(in.fd, &info) != 0)
        fail(FileStage::Read, errno);
    if (S_ISDIR(info.st_mode))
        fail(FileStage::Open, EISDIR);

    // One byte to spare, so the read that finds the end needs no second buffer.
    std::string bytes(S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) + 1 : 4096, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2); // the file grew meanwhile, or is not a regular file
        const ssize_t got = ::read(in.fd, bytes.data() + used, bytes.size() - used);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail(FileStage::Read, errno);
        }
        if (got == 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    bytes.resize(used);
    return bytes;
}

void replaceFileContents(const std::filesystem::path &file, std::string_view bytes)
{
    // A file the user made read-only is not replaced behind their back, even by
    // an account that permissions do not bind.
    struct stat old
    {};
    const bool exists = ::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (exists && (old.st_mode & 0222) == 0)
        fail(FileStage::Create, EACCES);
    if (exists && ::access(file.c_str(), W_OK) != 0)
        fail(FileStage::Create, errno);

    TemporaryFile temp{-1, temporaryPathFor(file)};
    temp.fd = ::open(temp.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (temp.fd < 0)
        fail(FileStage::Create, errno);

    // The new file keeps the old one's permissions.
    if (exists)
        (void)::fchmod(temp.fd, old.st_mode & 07777);

    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(temp.fd, bytes.data() + written, bytes.size() - written);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            fail(FileStage::Write, errno);
        }
        if (put == 0)
            throw IoError(kDiskFull, FileStage::Write);
        written += static_cast<std::size_t>(put);
    }
    if (flushToDisk(temp.fd) != 0)
        fail(FileStage::Close, errno);
    const int fd = temp.fd;
    temp.fd = -1;
    if (::close(fd) != 0)
        fail(FileStage::Close, errno);
    if (::rename(temp.path.c_str(), file.c_str()) != 0)
        fail(FileStage::Create, errno);
    temp.kept = true;
}

#endif

} // namespace calend
