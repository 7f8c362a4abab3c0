// Reads and saves on POSIX systems.
#include "errors.h"
#include "file_metadata.h"
#include "interrupted_saves.h"
#include "safe_file.h"
#include "temporary_files.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>
#ifdef __linux__
#include <sys/xattr.h>
#endif

namespace calend {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(FileStage stage, int systemError)
{
    throw Error(ioCodeFromSystemError(systemError, stage), stage, systemError);
}

struct Descriptor
{
    int fd = -1;

    Descriptor() = default;
    explicit Descriptor(int descriptor) : fd(descriptor) {}
    Descriptor(Descriptor &&other) noexcept : fd(other.fd) { other.fd = -1; }
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        std::swap(fd, other.fd);
        return *this;
    }
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Closes now, for the error close() may report.
    int close()
    {
        const int result = ::close(fd);
        fd = -1;
        return result;
    }
};

// A file of our own beside the target, removed unless kept.
struct TemporaryFile
{
    Descriptor descriptor;
    fs::path path;
    bool kept = false;

    ~TemporaryFile()
    {
        if (!path.empty() && !kept)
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

std::int64_t modifiedNs(const struct stat &info)
{
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

FileStamp stampFor(const struct stat &info, std::string_view bytes)
{
    return {modifiedNs(info), bytes.size(), contentHash(bytes)};
}

// Whether a save returns the stamp of what it wrote: hashing the bytes costs about as
// much as writing them, so a caller that keeps no stamp is spared it.
enum class Stamp
{
    Wanted,
    NotWanted
};

FileStamp savedStamp(const struct stat &info, std::string_view bytes, Stamp stamp)
{
    return stamp == Stamp::Wanted ? stampFor(info, bytes) : FileStamp{modifiedNs(info), bytes.size(), 0};
}

fs::path folderOf(const fs::path &file)
{
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// The bytes of the open file from its start; 0 or the errno of the failure.
int readAll(int fd, ByteBuffer &bytes, std::size_t expected)
{
    // One byte to spare, so the read that finds the end needs no second buffer.
    bytes.resize(expected + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2); // the file grew meanwhile
        const ssize_t got = ::pread(fd, bytes.data() + used, bytes.size() - used, static_cast<off_t>(used));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    bytes.resize(used);
    return 0;
}

// 0, or the errno of the failure (ENOSPC when the disk takes nothing more).
int writeAll(int fd, std::string_view bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (put == 0)
            return ENOSPC;
        written += static_cast<std::size_t>(put);
    }
    return 0;
}

// Opens a regular file for reading; a FIFO, device or socket is refused before it
// can block or stream without end.
Descriptor openRegularFile(const fs::path &file, int flags, struct stat &info)
{
    struct stat seen
    {};
    if (::stat(file.c_str(), &seen) == 0 && !S_ISREG(seen.st_mode))
        fail(FileStage::Open, S_ISDIR(seen.st_mode) ? EISDIR : EACCES);
    // O_NONBLOCK: a FIFO put there since the check does not wait for a writer.
    Descriptor in(::open(file.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (in.fd < 0)
        fail(FileStage::Open, errno);
    if (::fstat(in.fd, &info) != 0)
        fail(FileStage::Read, errno);
    if (!S_ISREG(info.st_mode))
        fail(FileStage::Open, S_ISDIR(info.st_mode) ? EISDIR : EACCES);
    return in;
}

ByteBuffer readRegularFile(const fs::path &file, struct stat &info)
{
    Descriptor in = openRegularFile(file, O_RDONLY, info);
    ByteBuffer bytes;
    if (const int error = readAll(in.fd, bytes, static_cast<std::size_t>(info.st_size)); error != 0)
        fail(FileStage::Read, error);
    return bytes;
}

// The file a chain of symbolic links ends at (the path itself when it is no link),
// so a save updates the link's target and keeps the link.
fs::path linkTarget(const fs::path &file)
{
    fs::path current = file;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info
        {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::string target(256, '\0');
        for (;;) {
            const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
            if (length < 0)
                fail(FileStage::Create, errno);
            if (static_cast<std::size_t>(length) < target.size()) {
                target.resize(static_cast<std::size_t>(length));
                break;
            }
            target.resize(target.size() * 2);
        }
        const fs::path next(target);
        current = next.is_absolute() ? next : folderOf(current) / next;
    }
    fail(FileStage::Create, ELOOP);
}

// Creates a new file of our own beside `target`, never through a link, named for
// what it will hold when `intent` is given; false (with errno set) when the folder
// takes none.
bool createBeside(const fs::path &target, std::string_view tag, mode_t mode, TemporaryFile &temp,
                  const TemporaryIntent *intent = nullptr)
{
    const std::string name = target.filename().native();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path path =
            folderOf(target) / (intent ? temporaryNameFor(name, *intent) : temporaryNameFor(name, tag));
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            temp.descriptor.fd = fd;
            temp.path = path;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false; // errno is EEXIST
}

// So that a power cut cannot bring back the old directory entry after a rename.
void syncFolder(const fs::path &folder)
{
    Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.fd >= 0)
        (void)::fsync(directory.fd); // not every file system can; the new file is whole anyway
}

#ifdef __linux__
// Extended attributes a new file must have for nothing to be lost: the ACL and the
// user's own. Those of the system (security labels and the like) are the system's
// to set and are copied only where permitted.
bool mustKeepAttribute(std::string_view name)
{
    return name.substr(0, 8) != "security" && name.substr(0, 7) != "trusted";
}

bool copyExtendedAttributes(const fs::path &from, int to)
{
    std::vector<char> names;
    for (;;) {
        const ssize_t size = ::llistxattr(from.c_str(), nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        names.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::llistxattr(from.c_str(), names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE)
            return false;
    }
    std::vector<char> value;
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.data() + at);
        at += name.size() + 1;
        const ssize_t size = ::lgetxattr(from.c_str(), name.c_str(), nullptr, 0);
        value.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
        const ssize_t got =
            size < 0 ? -1 : ::lgetxattr(from.c_str(), name.c_str(), value.data(), value.size());
        const bool copied =
            got >= 0 && ::fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(got), 0) == 0;
        if (!copied && mustKeepAttribute(name))
            return false;
    }
    return true;
}
#else
bool copyExtendedAttributes(const fs::path &, int)
{
    return true;
}
#endif

// Gives the new file the old one's owner, group, mode and extended attributes
// (the ACL among them); false when something of it cannot be given.
bool copyMetadata(const fs::path &from, const struct stat &old, int to)
{
    if (::fchown(to, old.st_uid, old.st_gid) != 0) {
        struct stat now
        {};
        if (::fstat(to, &now) != 0 || now.st_uid != old.st_uid || now.st_gid != old.st_gid)
            return false;
    }
    // After fchown, which clears the set-id bits; before the ACL, which has the last word.
    if (::fchmod(to, old.st_mode & 07777) != 0)
        return false;
    return copyExtendedAttributes(from, to);
}

struct WriteFailure
{
    FileStage stage;
    int error;
};

// Puts `bytes` in the place of the open file's contents and on disk.
std::optional<WriteFailure> rewrite(int fd, std::string_view bytes)
{
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)
        return WriteFailure{FileStage::Write, errno};
    if (const int error = writeAll(fd, bytes); error != 0)
        return WriteFailure{FileStage::Write, error};
    if (flushToDisk(fd) != 0)
        return WriteFailure{FileStage::Close, errno};
    return std::nullopt;
}

// The copy of a file's old contents a save in place keeps, and its note of what the
// save writes (see interrupted_saves.h). Removed when the save ends, the copy first:
// a note alone tells nothing.
struct KeptCopy
{
    TemporaryFile intent;
    TemporaryFile file; // destroyed before the note
};

// Writes and flushes a copy of `bytes` beside `besideOf`, named
// "<name>.old-<pid>-<random>" only once whole: a copy cut short by a crash is never
// taken for the old contents (it stays a "tmp" file, which the next start removes).
// False when it cannot be made.
bool writeCopyBeside(const fs::path &besideOf, std::string_view bytes, TemporaryFile &made)
{
    TemporaryFile partial;
    if (!createBeside(besideOf, "tmp", 0600, partial))
        return false;
    bool written = writeAll(partial.descriptor.fd, bytes) == 0 && flushToDisk(partial.descriptor.fd) == 0;
    written = partial.descriptor.close() == 0 && written;
    if (!written)
        return false;
    const std::string tmpName = partial.path.filename().native();
    const std::string prefix = besideOf.filename().native() + ".tmp-";
    const fs::path whole =
        folderOf(partial.path) / (besideOf.filename().native() + ".old-" + tmpName.substr(prefix.size()));
    if (::rename(partial.path.c_str(), whole.c_str()) != 0)
        return false;
    partial.kept = true;
    made.path = whole;
    return true;
}

// A new file at exactly `path`, written and flushed; false when it cannot be.
bool writeNew(const fs::path &path, std::string_view bytes, TemporaryFile &made)
{
    made.descriptor.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (made.descriptor.fd < 0)
        return false;
    made.path = path;
    bool written = writeAll(made.descriptor.fd, bytes) == 0 && flushToDisk(made.descriptor.fd) == 0;
    return made.descriptor.close() == 0 && written;
}

// The user's own folder for copies of files in `folder`, made when missing; empty
// when there is none or it is not the user's alone.
fs::path privateFolderFor(const fs::path &folder)
{
    fs::path copies = privateCopyFolder(folder);
    if (copies.empty())
        return {};
    std::error_code ignored;
    fs::create_directories(copies.parent_path(), ignored);
    (void)::mkdir(copies.c_str(), 0700);
    struct stat info
    {};
    if (::lstat(copies.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 077) != 0)
        return {};
    return copies;
}

// Keeps `old` in a copy beside `target` or, failing that, in the user's own folder,
// with the note of what the save writes; leaves `copy` empty where neither can be made.
void keepOldContents(const fs::path &target, std::string_view old, std::string_view bytes, KeptCopy &copy)
{
    fs::path besideOf = target;
    bool made = writeCopyBeside(besideOf, old, copy.file);
    if (!made) {
        if (const fs::path copies = privateFolderFor(folderOf(target)); !copies.empty()) {
            besideOf = copies / target.filename();
            made = writeCopyBeside(besideOf, old, copy.file);
        }
    }
    if (!made)
        return;
    const std::string intent = intentText({bytes.size(), contentHash(bytes)});
    if (!writeNew(intentPathFor(copy.file.path), intent, copy.intent)) {
        ::unlink(copy.intent.path.c_str());
        copy.intent.path.clear();
    }
    syncFolder(folderOf(besideOf));
}

// Saves into the file itself, for when a new file cannot take its place.
FileStamp writeInPlace(const fs::path &target, std::string_view bytes, Stamp stamp)
{
    struct stat info
    {};
    Descriptor file;
    try {
        file = openRegularFile(target, O_RDWR | O_NOFOLLOW, info);
    } catch (const Error &error) {
        fail(FileStage::Create, error.systemError());
    }
    ByteBuffer old;
    if (const int error = readAll(file.fd, old, static_cast<std::size_t>(info.st_size)); error != 0)
        fail(FileStage::Create, error);

    // The old contents stay whole until the new ones are on disk: in a copy, beside
    // the file or (a folder closed to us) in the user's own folder, which outlives a
    // crash and which the next start puts back; where neither can be made, in memory.
    KeptCopy copy;
    keepOldContents(target, old.view(), bytes, copy);

    if (const std::optional<WriteFailure> failure = rewrite(file.fd, bytes)) {
        // Leaves the copy for the next start when the old contents cannot be put back.
        const bool putBack = !rewrite(file.fd, old.view()).has_value();
        copy.file.kept = !putBack;
        copy.intent.kept = !putBack;
        fail(failure->stage, failure->error);
    }
    if (::fstat(file.fd, &info) != 0)
        fail(FileStage::Close, errno);
    if (file.close() != 0)
        fail(FileStage::Close, errno);
    return savedStamp(info, bytes, stamp);
}

// The replacing save of replaceFileContents; `modeOf`, when given, is the file whose
// permissions the saved file gets.
FileStamp replaceTarget(const fs::path &target, std::string_view bytes, const struct stat *modeOf,
                        Stamp stamp)
{
    struct stat old
    {};
    bool exists = false;
    if (::lstat(target.c_str(), &old) == 0) {
        // Nothing but a regular file is written: a FIFO would block, a device is no data file.
        if (!S_ISREG(old.st_mode))
            fail(FileStage::Create, S_ISDIR(old.st_mode) ? EISDIR : EACCES);
        exists = true;
    } else if (errno != ENOENT) {
        fail(FileStage::Create, errno);
    }

    // A file the user made read-only is not replaced behind their back, even by
    // an account that permissions do not bind.
    if (exists && (old.st_mode & 0222) == 0)
        fail(FileStage::Create, EACCES);
    if (exists && ::access(target.c_str(), W_OK) != 0)
        fail(FileStage::Create, errno);
    // A new file would part the names of a file with several links.
    if (exists && old.st_nlink > 1)
        return writeInPlace(target, bytes, stamp);

    // The name says what the file will hold, so that a start after a crash during the
    // rename tells a whole one, maybe the only whole version, from one cut short.
    const std::uint64_t hash = contentHash(bytes);
    TemporaryIntent intent{bytes.size(), hash, std::nullopt};
    if (exists)
        intent.replacedSize = static_cast<std::uint64_t>(old.st_size);
    TemporaryFile temp;
    if (!createBeside(target, "tmp", 0666, temp, &intent)) {
        const int error = errno;
        // A folder the user may not add files to, holding a file they may write.
        if (exists && (error == EACCES || error == EPERM))
            return writeInPlace(target, bytes, stamp);
        fail(FileStage::Create, error);
    }
    const int fd = temp.descriptor.fd;
    if (exists && !copyMetadata(target, old, fd)) {
        temp.descriptor.close();
        ::unlink(temp.path.c_str());
        temp.path.clear();
        return writeInPlace(target, bytes, stamp);
    }
    if (modeOf && ::fchmod(fd, modeOf->st_mode & 0777) != 0)
        fail(FileStage::Create, errno);

    if (const int error = writeAll(fd, bytes); error != 0)
        fail(FileStage::Write, error);
    struct stat written
    {};
    if (flushToDisk(fd) != 0 || ::fstat(fd, &written) != 0 || temp.descriptor.close() != 0)
        fail(FileStage::Close, errno);
    if (::rename(temp.path.c_str(), target.c_str()) != 0)
        fail(FileStage::Create, errno);
    temp.kept = true;
    syncFolder(folderOf(target));
    return FileStamp{modifiedNs(written), bytes.size(), hash}; // hashed for the name already
}

} // namespace

std::string readFileBytes(const std::filesystem::path &file)
{
    struct stat info
    {};
    return std::string(readRegularFile(file, info).view());
}

StampedBytes readStampedFile(const std::filesystem::path &file)
{
    struct stat info
    {};
    StampedBytes read;
    read.bytes = readRegularFile(file, info);
    read.stamp = stampFor(info, read.bytes.view());
    return read;
}

std::string readFileBytesDenyWrite(const std::filesystem::path &file)
{
    return readFileBytes(file);
}

StampedBytes readStampedFileDenyWrite(const std::filesystem::path &file)
{
    return readStampedFile(file);
}

FileStamp replaceFileContents(const std::filesystem::path &file, std::string_view bytes)
{
    return replaceTarget(linkTarget(file), bytes, nullptr, Stamp::Wanted);
}

void replaceFileContentsUnstamped(const std::filesystem::path &file, std::string_view bytes)
{
    replaceTarget(linkTarget(file), bytes, nullptr, Stamp::NotWanted);
}

std::optional<std::filesystem::path> keepBackup(const std::filesystem::path &file)
{
    struct stat info
    {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    const ByteBuffer bytes = readRegularFile(file, info);
    const BackupPlace place = backupPlaceFor(file, bytes.view());
    if (!place.holdsTheseBytes)
        replaceTarget(place.path, bytes.view(), &info, Stamp::NotWanted);
    return place.path;
}

std::optional<FileMetadata> regularFileMetadata(const std::filesystem::path &file)
{
    struct stat info
    {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return FileMetadata{modifiedNs(info), static_cast<std::uint64_t>(info.st_size)};
}

} // namespace calend
