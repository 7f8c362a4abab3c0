#include "stored_file.h"

#include "cell_table.h"
#include "errors.h"
#include "safe_file.h"
#include "table_file.h"

namespace calend {

namespace {

std::optional<FileStamp> stampIfReadable(const std::filesystem::path &file)
{
    try {
        return stampOf(file);
    } catch (const Error &) {
        return std::nullopt;
    }
}

} // namespace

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
        followed_ = true;
        return false;
    }
    try {
        const LoadReport report = read(path());
        stamp_ = report.stamp;
        followed_ = true;
        lastLoad_ = report.whole() ? LoadOutcome::Loaded : LoadOutcome::LoadedPartly;
    } catch (...) {
        lastLoad_ = LoadOutcome::LoadFailed;
        // What did not load is still what the save would replace: another version of
        // it (a sync tool's finished copy) is an outside change like any other.
        stamp_ = stampIfReadable(path());
        followed_ = stamp_.has_value();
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
    if (!followed_)
        return false;
    // A file gone holds nothing a save would replace; one that came where none was
    // holds bytes the page never showed.
    if (!exists())
        return false;
    if (!stamp_)
        return true;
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
    followed_ = true;
    lastLoad_ = LoadOutcome::Loaded;
    return backup;
}

std::optional<std::filesystem::path> StoredFile::keepBackup() const
{
    return calend::keepBackup(path());
}

} // namespace calend
