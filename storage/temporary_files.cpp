#include "temporary_files.h"

#include <algorithm>
#include <limits>
#include <random>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

namespace calend {

namespace {

#ifdef _WIN32
long currentProcessId()
{
    return static_cast<long>(GetCurrentProcessId());
}
#else
long currentProcessId()
{
    return static_cast<long>(getpid());
}
#endif

std::string randomSuffix()
{
    // Seeded once per thread; the process id in the name keeps forked copies apart.
    thread_local std::mt19937_64 engine{(static_cast<std::uint64_t>(std::random_device{}()) << 32) ^
                                        std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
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

} // namespace

std::string temporaryNameFor(std::string_view fileName, std::string_view tag)
{
    std::string name(fileName);
    name += '.';
    name += tag;
    name += '-' + std::to_string(currentProcessId()) + '-' + randomSuffix();
    return name;
}

std::optional<long> temporaryFileOwner(std::string_view entryName, std::string_view fileName,
                                       std::string_view tag)
{
    const std::string prefix = std::string(fileName) + '.' + std::string(tag) + '-';
    if (entryName.size() <= prefix.size() || entryName.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    std::string_view rest = entryName.substr(prefix.size());
    std::string_view pid = rest;
    if (const auto dash = rest.find('-'); dash != std::string_view::npos) {
        pid = rest.substr(0, dash);
        if (!allOf(rest.substr(dash + 1), isDigitOrLowercase))
            return std::nullopt;
    }
    if (pid.size() > 10 || !allOf(pid, isDigit))
        return std::nullopt;
    const long long number = std::stoll(std::string(pid));
    if (number > std::numeric_limits<long>::max())
        return std::nullopt;
    return static_cast<long>(number);
}

#ifdef _WIN32

bool processIsRunning(long pid)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return GetLastError() != ERROR_INVALID_PARAMETER; // denied: there, but not ours to see
    DWORD exitCode = 0;
    const bool running = GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

#else

bool processIsRunning(long pid)
{
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

#endif

void removeStaleTemporaryFiles(const std::filesystem::path &folder, std::string_view fileName)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::path &entry = entries->path();
        // UTF-8, as any other narrow form of a Windows name may fail to convert.
        const std::u8string name = entry.filename().u8string();
        const std::optional<long> owner = temporaryFileOwner(
            std::string_view(reinterpret_cast<const char *>(name.data()), name.size()), fileName);
        if (!owner || processIsRunning(*owner))
            continue;
        std::error_code ignored;
        // symlink_status: a link with a fitting name is not ours, whatever it points at.
        if (fs::is_regular_file(fs::symlink_status(entry, ignored)))
            fs::remove(entry, ignored);
    }
}

} // namespace calend
