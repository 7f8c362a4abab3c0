// Copies of what pages show and have not saved: kept while the user types, so a
// crash, a kill or a power cut loses nothing, and when the desktop session ends with
// a page that cannot be saved as it stands (characters the code page cannot hold,
// another program's changes in the file). They are kept apart from the data files,
// in the user's own state folder, as UTF-8 text, one per page, and offered back at
// the next start; the data files are never touched by them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calend {

class RecoveryStore
{
public:
    struct Copy
    {
        std::string page;         // the page's name
        std::string utf8;         // what it showed
        std::int64_t savedAt = 0; // seconds since 1970 (UTC)
        std::filesystem::path file;
        // The content hash of what the page's file held when the text was typed over
        // it; none for a copy that does not say.
        std::optional<std::uint64_t> base;
    };

    // The copies of the data folder `dataFolderUtf8`: a folder of its own under the
    // user's state folder ($XDG_STATE_HOME, by default ~/.local/state; on Windows
    // the local application data folder), named by FolderState. Copies an earlier
    // version kept under an older name of the folder are moved into it.
    explicit RecoveryStore(const std::string &dataFolderUtf8);

    const std::filesystem::path &folder() const { return folder_; }

    // Keeps `utf8`, typed over file contents whose hash is `base`, as the page's copy
    // (replacing an older one), through the safe save. Throws Error.
    void keep(const std::string &page, std::string_view utf8, std::uint64_t base) const;
    // The copies kept, oldest first; unreadable ones are left out. What a run ended
    // while writing a copy is settled first: a whole new copy takes its place (as the
    // write would have), an unfinished one is removed.
    std::vector<Copy> copies() const;
    void drop(const std::string &page) const;
    // The copy goes, and with it what an ended run left of writing it.
    void drop(const Copy &copy) const;
    // Moves an older copy out of the way of the page's next one, so both are kept;
    // `copy` then names where it went.
    void setAside(Copy &copy) const;

private:
    std::filesystem::path fileOf(const std::string &page) const;
    void settleUnfinishedWrites() const;

    std::filesystem::path folder_;
};

} // namespace calend
