#include "stored_file.h"

#include "cell_table.h"
#include "errors.h"
#include "safe_file.h"
#include "table_file.h"

namespace calend {

StoredFile::StoredFile(std::function<std::filesystem::path()> path) : path_(std::move(path)) {}

bool StoredFile::exists() const
{
    return isRegularFile(path());
}

bool StoredFile::loadIfPresent(const Reader &read)
{
    if (!exists()) {
        lastLoad_ = LoadOutcome::NoFile;
        stamp_.reset();
        return false;
    }
    try {
        stamp_ = read(path());
    } catch (...) {
        lastLoad_ = LoadOutcome::LoadFailed;
        stamp_.reset();
        throw;
    }
    lastLoad_ = LoadOutcome::Loaded;
    return true;
}

bool StoredFile::loadTableIfPresent(CellTable &table)
{
    const bool loaded =
        loadIfPresent([&table](const std::filesystem::path &file) { return LER_TABELA(table, file); });
    if (loaded && !tableTookWholeFile(table, path()))
        markIncompleteLoad();
    return loaded;
}

bool StoredFile::changedOnDisk() const
{
    if (!stamp_)
        return false;
    try {
        return fileChangedSince(path(), *stamp_);
    } catch (const Error &) {
        return true; // there, but unreadable: not what was loaded
    }
}

std::optional<std::filesystem::path> StoredFile::save(const Writer &write)
{
    std::optional<std::filesystem::path> backup;
    if (lastLoad_ == LoadOutcome::LoadFailed && exists())
        backup = keepBackup();
    stamp_ = write(path());
    lastLoad_ = LoadOutcome::Loaded;
    return backup;
}

std::optional<std::filesystem::path> StoredFile::keepBackup() const
{
    return calend::keepBackup(path());
}

bool tableTookWholeFile(const CellTable &table, const std::filesystem::path &file)
{
    std::error_code failed;
    const std::uintmax_t fileSize = std::filesystem::file_size(file, failed);
    if (failed)
        return true;
    // The counts, a byte-order mark and a Ctrl-Z at the end fit in the slack.
    constexpr std::uintmax_t kSlack = 32;
    const std::uintmax_t perRow = static_cast<std::uintmax_t>(table.colCount()) + 2;
    return fileSize <=
           table.storedTextSize() + perRow * static_cast<std::uintmax_t>(table.rowCount()) + kSlack;
}

} // namespace calend
