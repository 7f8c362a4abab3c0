#include "safe_file.h"

#include "errors.h"
#include "platform.h"

#include <string>
#include <system_error>

namespace calend {

bool isRegularFile(const std::filesystem::path &file)
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(file, ignored);
}

namespace {

// Far more backups than anyone keeps; past them a save is refused rather than
// replacing one.
constexpr int kMostBackups = 10000;

bool holdsBytes(const std::filesystem::path &file, std::string_view bytes)
{
    std::error_code failed;
    if (!isRegularFile(file) || std::filesystem::file_size(file, failed) != bytes.size() || failed)
        return false;
    try {
        return readFileBytes(file) == bytes;
    } catch (const Error &) {
        return false; // unreadable: not ours to reuse or to replace
    }
}

} // namespace

BackupPlace backupPlaceFor(const std::filesystem::path &file, std::string_view bytes)
{
    for (int number = 0; number < kMostBackups; ++number) {
        std::filesystem::path candidate = file;
        candidate += number == 0 ? std::string(".bak") : "." + std::to_string(number) + ".bak";
        std::error_code ignored;
        // symlink_status: a link of that name, even a broken one, is taken.
        if (std::filesystem::symlink_status(candidate, ignored).type() ==
            std::filesystem::file_type::not_found)
            return {candidate, false};
        if (holdsBytes(candidate, bytes))
            return {candidate, true};
    }
    const int taken = platform::fileExistsError();
    throw Error(ioCodeFromSystemError(taken, FileStage::Create), FileStage::Create, taken);
}

} // namespace calend
