// The stored copy of one page's data: loaded when the page is shown (if the
// file exists), saved when the user asks. It remembers how the last load went,
// so a page knows whether what it shows came from the file.
#pragma once

#include <filesystem>
#include <functional>

namespace calend {

class StoredFile
{
public:
    enum class LoadOutcome
    {
        NoFile,    // nothing loaded yet, or no file to load
        Loaded,    // the page shows the file's contents
        LoadFailed // the file is there but could not be read
    };

    using Reader = std::function<void(const std::filesystem::path &)>;
    using Writer = std::function<void(const std::filesystem::path &)>;

    // `path` is asked each time: the data folder is fixed after the pages exist.
    explicit StoredFile(std::function<std::filesystem::path()> path);

    std::filesystem::path path() const { return path_(); }
    bool exists() const;

    // Runs `read` when the file exists; a failure is remembered and rethrown.
    // Returns whether the file was read.
    bool loadIfPresent(const Reader &read);
    // Runs `write`; the file now holds what the page shows.
    void save(const Writer &write);

    LoadOutcome lastLoad() const { return lastLoad_; }

private:
    std::function<std::filesystem::path()> path_;
    LoadOutcome lastLoad_ = LoadOutcome::NoFile;
};

} // namespace calend
