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
        const LoadReport report = read(path());
        stamp_ = report.stamp;
        lastLoad_ = report.whole() ? LoadOutcome::Loaded : LoadOutcome::LoadedPartly;
    } catch (...) {
        lastLoad_ = LoadOutcome::LoadFailed;
        stamp_.reset();
        throw;
    }
    return true;
}

bool StoredFile::loadTableIfPresent(CellTable &table)
{
    return loadIfPresent([&table](const std::filesystem::path &file) { return LER_TABELA(table, file); });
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
    if ((lastLoad_ == LoadOutcome::LoadFailed || lastLoad_ == LoadOutcome::LoadedPartly) && exists())
        backup = keepBackup();
    stamp_ = write(path());
    lastLoad_ = LoadOutcome::Loaded;
    return backup;
}

std::optional<std::filesystem::path> StoredFile::keepBackup() const
{
    return calend::keepBackup(path());
}

} // namespace calend
