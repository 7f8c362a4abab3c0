#include "interrupted_saves.h"

#include "errors.h"
#include "file_stamp.h"
#include "folder_state.h"
#include "safe_file.h"
#include "temporary_files.h"
#include "user_state.h"

#include <cstdio>
#include <system_error>

namespace calend {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kIntentSuffix = ".new";

std::string nameOf(const fs::path &entry)
{
    const std::u8string name = entry.filename().u8string();
    return {reinterpret_cast<const char *>(name.data()), name.size()};
}

std::optional<std::string> readIfThere(const fs::path &file)
{
    try {
        return readFileBytes(file);
    } catch (const Error &) {
        return std::nullopt;
    }
}

void removeQuietly(const fs::path &file)
{
    std::error_code ignored;
    fs::remove(file, ignored);
}

// The copy moves to a backup name in its own folder, where later starts leave it alone.
std::optional<fs::path> keepAsBackup(const fs::path &copy, const fs::path &file, const std::string &bytes)
{
    try {
        const BackupPlace place = backupPlaceFor(copy.parent_path() / file.filename(), bytes);
        std::error_code failed;
        if (place.holdsTheseBytes)
            fs::remove(copy, failed);
        else
            fs::rename(copy, place.path, failed);
        if (failed)
            return std::nullopt;
        return place.path;
    } catch (const Error &) {
        return std::nullopt;
    }
}

// One copy left by an interrupted save; nullopt when nothing needs telling.
std::optional<InterruptedSave> recoverFrom(const fs::path &copy, const fs::path &file)
{
    const std::optional<std::string> old = readIfThere(copy);
    if (!old)
        return std::nullopt;
    const fs::path intentPath = intentPathFor(copy);
    const std::optional<std::string> intentBytes = readIfThere(intentPath);
    SaveIntent intent;
    bool noted = false;
    if (const std::optional<SaveIntent> read = intentBytes ? parseIntent(*intentBytes) : std::nullopt) {
        intent = *read;
        noted = true;
    }
    const bool fileThere = isRegularFile(file);
    const std::optional<std::string> now = fileThere ? readIfThere(file) : std::nullopt;
    if (fileThere && !now)
        return std::nullopt; // unreadable now: try again at the next start

    const auto finish = [&] {
        removeQuietly(copy);
        removeQuietly(intentPath);
    };
    // The save never began, or it ended and only the clean-up was cut short.
    if (now &&
        (*now == *old || (noted && now->size() == intent.size && contentHash(*now) == intent.contentHash))) {
        finish();
        return std::nullopt;
    }
    // Cut short by the interruption: the save truncates, then writes from the start.
    const bool cutShort = !now || (noted && now->size() < intent.size);
    if (cutShort) {
        try {
            replaceFileContentsUnstamped(file, *old);
        } catch (const Error &) {
            return std::nullopt;
        }
        finish();
        return InterruptedSave{file, InterruptedSave::Outcome::Restored, {}};
    }
    const std::optional<fs::path> kept = keepAsBackup(copy, file, *old);
    if (!kept)
        return std::nullopt;
    removeQuietly(intentPath);
    return InterruptedSave{file, InterruptedSave::Outcome::KeptBoth, *kept};
}

// A whole temporary file a replacing save left; nullopt when nothing needs telling.
std::optional<InterruptedSave> settleTemporary(const fs::path &temporary, const TemporaryIntent &intent,
                                               const fs::path &file)
{
    const std::optional<std::string> saved = readIfThere(temporary);
    if (!saved)
        return std::nullopt;
    const bool fileThere = isRegularFile(file);
    const std::optional<std::string> now = fileThere ? readIfThere(file) : std::nullopt;
    if (fileThere && !now)
        return std::nullopt; // unreadable now: try again at the next start
    // The replace happened, or never began: the file is whole either way.
    if (now && (*now == *saved || (intent.replacedSize && now->size() == *intent.replacedSize))) {
        removeQuietly(temporary);
        return std::nullopt;
    }
    if (!now) {
        try {
            replaceFileContentsUnstamped(file, *saved);
        } catch (const Error &) {
            return std::nullopt;
        }
        removeQuietly(temporary);
        return InterruptedSave{file, InterruptedSave::Outcome::Completed, {}};
    }
    // Cut, or changed since: neither version is the program's to drop.
    const std::optional<fs::path> kept = keepAsBackup(temporary, file, *saved);
    if (!kept)
        return std::nullopt;
    return InterruptedSave{file, InterruptedSave::Outcome::KeptSaved, *kept};
}

void settleTemporariesIn(const fs::path &folder, const fs::path &file, std::vector<InterruptedSave> &found)
{
    const std::string fileName = nameOf(file);
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator();
         it.increment(error))
        entries.push_back(it->path());
    for (const fs::path &entry : entries) {
        const std::string name = nameOf(entry);
        const std::optional<long> owner = temporaryFileOwner(name, fileName);
        const std::optional<TemporaryIntent> intent = temporaryFileIntent(name, fileName);
        if (!owner || !intent || processIsRunning(*owner) || !temporaryIsWhole(entry, *intent))
            continue;
        if (std::optional<InterruptedSave> settled = settleTemporary(entry, *intent, file))
            found.push_back(std::move(*settled));
    }
}

void recoverIn(const fs::path &copies, const fs::path &file, std::vector<InterruptedSave> &found)
{
    const std::string fileName = nameOf(file);
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator it(copies, error); !error && it != fs::directory_iterator();
         it.increment(error))
        entries.push_back(it->path());
    for (const fs::path &entry : entries) {
        std::string name = nameOf(entry);
        const bool isIntent =
            name.size() > kIntentSuffix.size() &&
            name.compare(name.size() - kIntentSuffix.size(), kIntentSuffix.size(), kIntentSuffix) == 0;
        if (isIntent)
            name.resize(name.size() - kIntentSuffix.size());
        const std::optional<long> owner = temporaryFileOwner(name, fileName, "old");
        if (!owner || processIsRunning(*owner))
            continue;
        std::error_code ignored;
        // A link with a fitting name is not ours, whatever it points at.
        if (!fs::is_regular_file(fs::symlink_status(entry, ignored)))
            continue;
        if (isIntent) {
            // Its copy was removed after a whole save, the note not yet.
            if (!fs::exists(fs::symlink_status(copies / name, ignored)))
                removeQuietly(entry);
            continue;
        }
        if (std::optional<InterruptedSave> recovered = recoverFrom(entry, file))
            found.push_back(std::move(*recovered));
    }
}

} // namespace

fs::path privateCopyFolder(const fs::path &folder)
{
    return FolderState(folder).keptCopiesFolder();
}

std::string intentText(const SaveIntent &intent)
{
    return std::to_string(intent.size) + ' ' + hexKey(intent.contentHash) + '\n';
}

std::optional<SaveIntent> parseIntent(std::string_view text)
{
    unsigned long long size = 0;
    unsigned long long hash = 0;
    // A note cut short by a crash has no line end yet (npos is past any length).
    const std::size_t end = text.find('\n');
    if (end > 64)
        return std::nullopt;
    const std::string line(text.substr(0, end));
    if (std::sscanf(line.c_str(), "%llu %llx", &size, &hash) != 2)
        return std::nullopt;
    return SaveIntent{size, hash};
}

fs::path intentPathFor(const fs::path &copy)
{
    fs::path intent = copy;
    intent += std::string(kIntentSuffix);
    return intent;
}

std::vector<InterruptedSave> recoverInterruptedSaves(const fs::path &folder, std::string_view fileName)
{
    std::vector<InterruptedSave> found;
    const fs::path file = folder / fs::path(std::u8string(fileName.begin(), fileName.end()));
    recoverIn(folder, file, found);
    settleTemporariesIn(folder, file, found);
    const FolderState state(folder);
    std::vector<fs::path> copyFolders = state.earlierKeptCopiesFolders();
    if (const fs::path copies = state.keptCopiesFolder(); !copies.empty())
        copyFolders.insert(copyFolders.begin(), copies);
    for (const fs::path &copies : copyFolders) {
        // The data folder's own are removed at every start (DataFolder).
        removeStaleTemporaryFiles(copies, fileName);
        recoverIn(copies, file, found);
    }
    return found;
}

} // namespace calend
