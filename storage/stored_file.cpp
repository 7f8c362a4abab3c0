#include "stored_file.h"

#include <system_error>

namespace calend {

StoredFile::StoredFile(std::function<std::filesystem::path()> path) : path_(std::move(path)) {}

bool StoredFile::exists() const
{
    std::error_code ignored;
    return std::filesystem::exists(path(), ignored);
}

bool StoredFile::loadIfPresent(const Reader &read)
{
    if (!exists()) {
        lastLoad_ = LoadOutcome::NoFile;
        return false;
    }
    try {
        read(path());
    } catch (...) {
        lastLoad_ = LoadOutcome::LoadFailed;
        throw;
    }
    lastLoad_ = LoadOutcome::Loaded;
    return true;
}

void StoredFile::save(const Writer &write)
{
    write(path());
    lastLoad_ = LoadOutcome::Loaded;
}

} // namespace calend
