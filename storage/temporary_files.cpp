/*
 * Builds, reads back and clears away the names of files a save writes beside its target. One side
 * joins file name, tag, process id and random characters, and for a replacing save adds the size,
 * hash and replaced size; the other splits such a name and refuses one that does not fit. The
 * clean-up rests on both: the process id spares the files of a running process, the size and hash
 * spare a complete file. Both sides must change together, or leftovers are no longer recognised.
 */
#include "temporary_files.h"

#include "errors.h"
#include "file_stamp.h"
#include "platform.h"
#include "safe_file.h"
#include "user_state.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <random>
#include <system_error>
#include <vector>

namespace calend {

namespace {

std::string randomSuffix()
{
    // Seeded once per thread; the process id in the name keeps forked copies apart.
    thread_local std::mt19937_64 engine{(static_cast<std::uint64_t>(std::random_device{}()) << 32) ^
                                        std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Both bounds are inclusive, so 35 is the last of the 36 characters and the terminating zero
    // is never picked. A dash or capital among them would make temporaryFileOwner refuse the name.
    std::uniform_int_distribution<int> pick(0, 35);
    std::string suffix(12, '0');
    for (char &c : suffix)
        c = kDigits[pick(engine)];
    return suffix;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isDigitOrLowercase(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'z');
}

bool allOf(std::string_view text, bool (*test)(char))
{
    return !text.empty() && std::all_of(text.begin(), text.end(), test);
}

// The dash-separated parts after "<fileName>.<tag>-"; empty when the name is not one.
std::vector<std::string_view> nameParts(std::string_view entryName, std::string_view fileName,
                                        std::string_view tag)
{
    // The file name is matched whole as part of the prefix, so dashes inside it do not disturb the
    // split: "a-b.dat.tmp-12-x9" for "a-b.dat" gives "12" and "x9". A trailing dash gives an empty
    // last part, which temporaryFileOwner refuses.
    const std::string prefix = std::string(fileName) + '.' + std::string(tag) + '-';
    if (entryName.size() <= prefix.size() || entryName.substr(0, prefix.size()) != prefix)
        return {};
    std::vector<std::string_view> parts;
    std::string_view rest = entryName.substr(prefix.size());
    for (;;) {
        const std::size_t dash = rest.find('-');
        parts.push_back(rest.substr(0, dash));
        if (dash == std::string_view::npos)
            break;
        rest = rest.substr(dash + 1);
    }
    return parts;
}

std::optional<std::uint64_t> numberIn(std::string_view text, int base)
{
    std::uint64_t value = 0;
    // from_chars stops without an error at the first character that is no digit, so "12x" is
    // caught only by comparing the end; a value past 64 bits sets the error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::string temporaryNameFor(std::string_view fileName, std::string_view tag)
{
    std::string name(fileName);
    name += '.';
    name += tag;
    name += '-' + std::to_string(platform::currentProcessId()) + '-' + randomSuffix();
    return name;
}

std::string temporaryNameFor(std::string_view fileName, const TemporaryIntent &intent)
{
    std::string name = temporaryNameFor(fileName, "tmp");
    // For size 120, hash 255 and no file to replace, the name ends in "-120-00000000000000ff-n".
    name += '-' + std::to_string(intent.size) + '-' + hexKey(intent.contentHash) + '-';
    name += intent.replacedSize ? std::to_string(*intent.replacedSize) : std::string("n");
    return name;
}

std::optional<long> temporaryFileOwner(std::string_view entryName, std::string_view fileName,
                                       std::string_view tag)
{
    const std::vector<std::string_view> parts = nameParts(entryName, fileName, tag);
    if (parts.empty())
        return std::nullopt;
    // With the process id alone there is nothing to test and the name passes, which keeps the
    // short form accepted.
    if (!std::all_of(parts.begin() + 1, parts.end(),
                     [](std::string_view part) { return allOf(part, isDigitOrLowercase); }))
        return std::nullopt;
    const std::string_view pid = parts.front();
    if (pid.size() > 10 || !allOf(pid, isDigit))
        return std::nullopt;
    // Ten digits always fit a long long, so stoll cannot throw here; the next test matters where
    // long has 32 bits, and refuses 2147483648 and above.
    const long long number = std::stoll(std::string(pid));
    if (number > std::numeric_limits<long>::max())
        return std::nullopt;
    return static_cast<long>(number);
}

std::optional<TemporaryIntent> temporaryFileIntent(std::string_view entryName, std::string_view fileName)
{
    if (!temporaryFileOwner(entryName, fileName))
        return std::nullopt;
    const std::vector<std::string_view> parts = nameParts(entryName, fileName, "tmp");
    // <pid>-<random>-<size>-<hash>-<replaced size, or n>
    if (parts.size() != 5 || parts[3].size() != 16)
        return std::nullopt;
    const std::optional<std::uint64_t> size = numberIn(parts[2], 10);
    const std::optional<std::uint64_t> hash = numberIn(parts[3], 16);
    const std::optional<std::uint64_t> replaced = numberIn(parts[4], 10);
    // A missing replaced size is valid only when spelled "n"; a number too large to read must not
    // pass for "no file to replace".
    if (!size || !hash || (!replaced && parts[4] != "n"))
        return std::nullopt;
    return TemporaryIntent{*size, *hash, replaced};
}

bool temporaryIsWhole(const std::filesystem::path &temporary, const TemporaryIntent &intent)
{
    std::error_code failed;
    // The size is compared before any byte is read, so a file cut short costs no hashing. `failed`
    // is tested last because file_size sets it.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(temporary, failed)) ||
        std::filesystem::file_size(temporary, failed) != intent.size || failed)
        return false;
    try {
        return contentHash(readFileBytes(temporary)) == intent.contentHash;
    } catch (const Error &) {
        return false;
    }
}

// processIsRunning is the platform's: process_posix.cpp, process_win.cpp.

void removeStaleTemporaryFiles(const std::filesystem::path &folder, std::string_view fileName)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    // A folder that cannot be opened, or a step that fails, ends the loop through `error` instead
    // of throwing.
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::path &entry = entries->path();
        // UTF-8, as any other narrow form of a Windows name may fail to convert.
        const std::u8string name = entry.filename().u8string();
        const std::string_view entryName(reinterpret_cast<const char *>(name.data()), name.size());
        const std::optional<long> owner = temporaryFileOwner(entryName, fileName);
        if (!owner || processIsRunning(*owner))
            continue;
        // May be the only whole version: recoverInterruptedSaves decides.
        if (const std::optional<TemporaryIntent> intent = temporaryFileIntent(entryName, fileName);
            intent && temporaryIsWhole(entry, *intent))
            continue;
        // Kept apart from `error`, which the loop tests: one file that cannot be removed must not
        // stop the sweep.
        std::error_code ignored;
        // symlink_status: a link with a fitting name is not ours, whatever it points at.
        if (fs::is_regular_file(fs::symlink_status(entry, ignored)))
            fs::remove(entry, ignored);
    }
}

} // namespace calend
