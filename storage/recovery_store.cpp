#include "recovery_store.h"

#include "file_stamp.h"
#include "folder_state.h"
#include "safe_file.h"
#include "temporary_files.h"
#include "user_state.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <system_error>

namespace calend {

namespace {

constexpr std::string_view kSuffix = ".txt";
// A copy's first line: "#calendario base=<16 hexadecimal digits>".
constexpr std::string_view kHeader = "#calendario base=";
constexpr std::size_t kHeaderLine = kHeader.size() + 16 + 1;

// A copy as it is on disk: its header, if it has one, taken off.
void readCopy(RecoveryStore::Copy &copy, std::string bytes)
{
    if (bytes.starts_with(kHeader) && bytes.size() >= kHeaderLine && bytes[kHeaderLine - 1] == '\n') {
        std::uint64_t base = 0;
        const char *digits = bytes.data() + kHeader.size();
        if (std::from_chars(digits, digits + 16, base, 16).ptr == digits + 16) {
            copy.base = base;
            bytes.erase(0, kHeaderLine);
        }
    }
    copy.utf8 = std::move(bytes);
}

std::filesystem::path fromUtf8(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string nameOf(const std::filesystem::path &entry)
{
    const std::u8string name = entry.filename().u8string();
    return {name.begin(), name.end()};
}

// The copy's file name in the name of a temporary file of it ("<copy>.tmp-..."), or
// empty.
std::string copyNameIn(const std::string &entryName)
{
    const std::string marker = std::string(kSuffix) + ".tmp-";
    const std::size_t at = entryName.find(marker);
    return at == std::string::npos ? std::string() : entryName.substr(0, at + kSuffix.size());
}

// Removes the temporary files of `copyName` a run that has ended left.
void removeLeftTemporaries(const std::filesystem::path &folder, const std::string &copyName)
{
    std::error_code failed;
    for (const auto &entry : std::filesystem::directory_iterator(folder, failed)) {
        const std::optional<long> owner = temporaryFileOwner(nameOf(entry.path()), copyName);
        std::error_code ignored;
        if (owner && !processIsRunning(*owner) &&
            std::filesystem::is_regular_file(std::filesystem::symlink_status(entry.path(), ignored)))
            std::filesystem::remove(entry.path(), ignored);
    }
}

std::int64_t secondsOf(std::filesystem::file_time_type time)
{
    const auto system = std::chrono::file_clock::to_sys(time);
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

} // namespace

RecoveryStore::RecoveryStore(const std::string &dataFolderUtf8)
{
    // One folder per data folder, however the data folder is reached; what earlier
    // versions kept under the folder's older keys joins it.
    const FolderState state(fromUtf8(dataFolderUtf8));
    folder_ = state.recoveryFolder();
    for (const std::filesystem::path &earlier : state.earlierRecoveryFolders())
        moveFilesInto(earlier, folder_);
}

std::filesystem::path RecoveryStore::fileOf(const std::string &page) const
{
    return folder_ / fromUtf8(page + std::string(kSuffix));
}

void RecoveryStore::keep(const std::string &page, std::string_view utf8, std::uint64_t base) const
{
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
    // The user's own: nobody else reads what was typed.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ignored);
    std::string bytes = std::string(kHeader) + hexKey(base) + "\n";
    bytes += utf8;
    replaceFileContentsUnstamped(fileOf(page), bytes);
}

void RecoveryStore::settleUnfinishedWrites() const
{
    std::error_code failed;
    std::vector<std::filesystem::path> entries;
    for (const auto &entry : std::filesystem::directory_iterator(folder_, failed))
        entries.push_back(entry.path());
    for (const std::filesystem::path &entry : entries) {
        const std::string name = nameOf(entry);
        const std::string copyName = copyNameIn(name);
        const std::optional<long> owner =
            copyName.empty() ? std::nullopt : temporaryFileOwner(name, copyName);
        if (!owner || processIsRunning(*owner))
            continue;
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(entry, ignored)))
            continue;
        // A whole one was cut off only from its rename: it is the newest copy (one that
        // cannot move stays for the next start).
        const std::optional<TemporaryIntent> intent = temporaryFileIntent(name, copyName);
        if (intent && temporaryIsWhole(entry, *intent))
            std::filesystem::rename(entry, folder_ / fromUtf8(copyName), ignored);
        else
            std::filesystem::remove(entry, ignored);
    }
}

std::vector<RecoveryStore::Copy> RecoveryStore::copies() const
{
    settleUnfinishedWrites();
    std::vector<Copy> found;
    std::error_code failed;
    for (const auto &entry : std::filesystem::directory_iterator(folder_, failed)) {
        const std::u8string name = entry.path().filename().u8string();
        const std::string fileName(name.begin(), name.end());
        if (!fileName.ends_with(kSuffix) || !isRegularFile(entry.path()))
            continue;
        // "<page>.txt", or "<page>.<n>.txt" for one set aside.
        const std::string page = fileName.substr(0, fileName.find('.'));
        try {
            Copy copy{page, {}, 0, entry.path(), std::nullopt};
            readCopy(copy, readFileBytes(entry.path()));
            std::error_code noTime;
            copy.savedAt = secondsOf(std::filesystem::last_write_time(entry.path(), noTime));
            found.push_back(std::move(copy));
        } catch (const std::exception &) {
            // An unreadable copy is left where it is, for the user to find.
        }
    }
    std::sort(found.begin(), found.end(), [](const Copy &a, const Copy &b) { return a.savedAt < b.savedAt; });
    return found;
}

void RecoveryStore::drop(const std::string &page) const
{
    std::error_code ignored;
    std::filesystem::remove(fileOf(page), ignored);
}

void RecoveryStore::drop(const Copy &copy) const
{
    std::error_code ignored;
    std::filesystem::remove(copy.file, ignored);
    removeLeftTemporaries(folder_, nameOf(copy.file));
}

void RecoveryStore::setAside(Copy &copy) const
{
    if (copy.file != fileOf(copy.page))
        return; // aside already
    for (int n = 1; n < 1000; ++n) {
        const std::filesystem::path aside =
            folder_ / fromUtf8(copy.page + "." + std::to_string(n) + std::string(kSuffix));
        std::error_code failed;
        if (std::filesystem::exists(aside, failed))
            continue;
        if (!failed)
            std::filesystem::rename(copy.file, aside, failed);
        if (!failed)
            copy.file = aside;
        return; // a copy that cannot move stays where it is, and may be replaced
    }
}

} // namespace calend
