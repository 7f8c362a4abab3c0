// Whole-file reads and writes. A write never destroys the saved copy: the bytes go
// to a new file beside the old one, which replaces it only once complete and flushed.
#pragma once

#include "byte_buffer.h"
#include "file_stamp.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace calend {

// Throws Error (stage Open or Read). Only regular files are read (through links
// too): a folder, device, FIFO or socket fails at once as "File access denied".
std::string readFileBytes(const std::filesystem::path &file);

struct StampedBytes
{
    ByteBuffer bytes;
    FileStamp stamp; // of these very bytes, the time taken before reading them
};

// readFileBytes, with the stamp of what was read (for fileChangedSince).
StampedBytes readStampedFile(const std::filesystem::path &file);

// readFileBytes for a file another program may be writing: on Windows it lets others
// read but not write meanwhile, so a file held open for writing elsewhere fails
// (sharing violation, "I/O error 32"). Elsewhere the same as readFileBytes.
std::string readFileBytesDenyWrite(const std::filesystem::path &file);
StampedBytes readStampedFileDenyWrite(const std::filesystem::path &file);

// Whether a regular file is there (following links). A folder, device or FIFO in a
// data file's place counts as no file.
bool isRegularFile(const std::filesystem::path &file);

// Throws Error: stage Create when the new file cannot be made (or cannot replace the
// old one), Write when the disk takes fewer bytes than written, Close on flush failure.
// Saving through a symbolic link writes the file it names and keeps the link. The
// file keeps its owner, group, mode, ACL and extended attributes. Anything but a
// regular file in its place (a FIFO, a device) is refused as "File access denied".
//
// On Windows the new file takes the old one's place through ReplaceFileW, which keeps
// its ACL, attributes (hidden, system; also set by the save itself where the file
// system keeps them not), alternate streams and creation time; where the file system
// has no ReplaceFileW, a rename. Another program's hold on the file or the new one (an
// antivirus, the indexer, a sync client) is waited out for up to 2 s before the save
// fails with a sharing violation. Paths past MAX_PATH are taken in their "\\?\" form.
//
// Where the old file cannot be replaced by a new one without losing something (it has
// several hard links; outside Windows also: the folder takes no new files, its owner
// or ACL cannot be given to a new file) it is written in place, its old contents kept
// until the new ones are on disk in a copy "<name>.old-<pid>-<random>" beside it or,
// outside Windows when the folder takes no new files, in the user's own folder
// (privateCopyFolder), with a note of what is being written; in memory alone where
// neither can be made. They are written back as far as possible when writing fails; a
// copy that could not be written back stays, and the next start puts it back
// (recoverInterruptedSaves).
//
// The new file is named for what it will hold (temporaryNameFor with an intent), so
// that one left whole by a crash during the replace is known at the next start.
// On any failure the old file is left as it was and no temporary file stays behind,
// except where the replace lost the old file's name (Windows, ReplaceFileW's
// ERROR_UNABLE_TO_MOVE_REPLACEMENT_2): the whole new file is then the only version and
// stays for the next start (recoverInterruptedSaves). Returns the stamp of the bytes
// written.
FileStamp replaceFileContents(const std::filesystem::path &file, std::string_view bytes);

// replaceFileContents for a caller that keeps no stamp (a save in place spares hashing
// the bytes; a replacing save hashes them anyway, for the new file's name).
void replaceFileContentsUnstamped(const std::filesystem::path &file, std::string_view bytes);

// Copies `file` to a backup beside it the way replaceFileContents saves, and returns
// the backup's path: "<file>.bak", or where that name holds other bytes
// "<file>.1.bak", "<file>.2.bak", ..., so that a backup never replaces an older one.
// A backup that holds these very bytes already is used as it is. The copy gets the
// file's permissions. Returns nullopt (and does nothing) when there is no regular
// file. Throws Error.
std::optional<std::filesystem::path> keepBackup(const std::filesystem::path &file);

// Where keepBackup puts a copy of `bytes` kept for `file`, and whether a backup
// there holds them already.
struct BackupPlace
{
    std::filesystem::path path;
    bool holdsTheseBytes = false;
};
BackupPlace backupPlaceFor(const std::filesystem::path &file, std::string_view bytes);

} // namespace calend
