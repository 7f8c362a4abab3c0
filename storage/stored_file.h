// The stored copy of one page's data: loaded when the page is shown (if the
// file exists), saved when the user asks. It remembers how the last load went
// and what the file held then, so a page can tell whether what it shows came
// from the file and whether another program has changed the file since.
#pragma once

#include "file_stamp.h"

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
        NoFile,    // nothing loaded yet, or no file to load
        Loaded,    // the page shows the file's contents
        LoadFailed // the file is there but could not be read whole
    };

    // Each returns the stamp of the bytes it read or wrote.
    using Reader = std::function<FileStamp(const std::filesystem::path &)>;
    using Writer = std::function<FileStamp(const std::filesystem::path &)>;

    // `path` is asked each time: the data folder is fixed after the pages exist.
    explicit StoredFile(std::function<std::filesystem::path()> path);

    std::filesystem::path path() const { return path_(); }
    // Only a regular file counts: a folder in the file's place is no file.
    bool exists() const;

    // Runs `read` when the file exists; a failure is remembered and rethrown.
    // Returns whether the file was read.
    bool loadIfPresent(const Reader &read);
    // Loads a table file into `table` with LER_TABELA when the file exists, and
    // notes a load that left part of the file behind (tableTookWholeFile).
    bool loadTableIfPresent(CellTable &table);
    // A load that ran without an error but could not take everything the file
    // holds (so saving what is shown would lose the rest).
    void markIncompleteLoad() { lastLoad_ = LoadOutcome::LoadFailed; }
    LoadOutcome lastLoad() const { return lastLoad_; }
    // What the file held when it was last loaded or saved here.
    const std::optional<FileStamp> &stamp() const { return stamp_; }

    // Whether another program changed or removed the file since it was last
    // loaded or saved here. False when nothing was loaded or saved yet.
    bool changedOnDisk() const;

    // Runs `write`. After a failed load the file's old contents are first kept
    // beside it (calend::keepBackup); returns that backup's path when one was made.
    std::optional<std::filesystem::path> save(const Writer &write);
    // Copies the file as it is now to a backup beside it that replaces no older
    // one (calend::keepBackup); returns its path, nullopt when there is no file.
    std::optional<std::filesystem::path> keepBackup() const;

private:
    std::function<std::filesystem::path()> path_;
    LoadOutcome lastLoad_ = LoadOutcome::NoFile;
    std::optional<FileStamp> stamp_;
};

// Whether a table just loaded from `file` took all the file held, judged by size:
// lines beyond the row count, fields beyond the column count or line ends the
// reader does not know (lone CRs) leave bytes behind that a save would drop.
bool tableTookWholeFile(const CellTable &table, const std::filesystem::path &file);

} // namespace calend
