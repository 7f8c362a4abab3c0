// The stored copy of one page's data: loaded when the page is shown (if the
// file exists), saved when the user asks. It remembers how the last load went
// and what the file held then, so a page can tell whether what it shows came
// from the file and whether another program has changed the file since.
#pragma once

#include "file_stamp.h"
#include "load_report.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace calend {

class CellTable;

class StoredFile
{
public:
    enum class LoadOutcome
    {
        NoFile,       // nothing loaded yet, or no file to load
        Loaded,       // the page shows the file's contents
        LoadedPartly, // the page shows what it could take; the file holds more
        LoadFailed    // the file is there but could not be read
    };

    // A read returns what it found; a write the stamp of the bytes it wrote.
    using Reader = std::function<LoadReport(const std::filesystem::path &)>;
    using Writer = std::function<FileStamp(const std::filesystem::path &)>;

    // `path` is asked each time: the data folder is fixed after the pages exist.
    explicit StoredFile(std::function<std::filesystem::path()> path);

    std::filesystem::path path() const { return path_(); }
    // Only a regular file counts: a folder in the file's place is no file.
    bool exists() const;

    // Runs `read` when the file exists and remembers what it found; a failure is
    // remembered and rethrown. Returns whether the file was read.
    bool loadIfPresent(const Reader &read);
    // The same, reading a table file into `table` with LER_TABELA.
    bool loadTableIfPresent(CellTable &table);
    LoadOutcome lastLoad() const { return lastLoad_; }
    // What the file held when it was last loaded or saved here (also after a load
    // that failed, when its bytes could be read); none when there was no file.
    const std::optional<FileStamp> &stamp() const { return stamp_; }

    // Whether the file on disk holds bytes the page neither loaded nor saved: another
    // program wrote it since, or made it where the page found none. A file removed
    // since counts as unchanged (a save puts it back and replaces nothing). False
    // when nothing was loaded or saved yet, or a failed load could not read the file.
    bool changedOnDisk() const;

    // Runs `write`. After a load that failed or took only part of the file, the
    // file's old contents are first kept beside it (calend::keepBackup); returns
    // that backup's path when one was made.
    std::optional<std::filesystem::path> save(const Writer &write);
    // Copies the file as it is now to a backup beside it that replaces no older
    // one (calend::keepBackup); returns its path, nullopt when there is no file.
    std::optional<std::filesystem::path> keepBackup() const;

private:
    std::function<std::filesystem::path()> path_;
    LoadOutcome lastLoad_ = LoadOutcome::NoFile;
    std::optional<FileStamp> stamp_;
    // Whether stamp_ tells what the page's contents came from (none: no file).
    bool followed_ = false;
};

} // namespace calend
