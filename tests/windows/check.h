// A small check-and-count harness for the test programs of the Windows build,
// which have no Qt. Each program runs its cases, prints the failed checks and
// ends with "N passed, M failed"; its exit status is 1 when any check failed.
#pragma once

#include <cstdio>
#include <exception>
#include <string>
#include <utility>

namespace wintest {

struct Tally
{
    int passed = 0;
    int failed = 0;
};

inline Tally &tally()
{
    static Tally counts;
    return counts;
}

inline void record(bool ok, const char *what, const char *file, int line)
{
    if (ok) {
        ++tally().passed;
    } else {
        ++tally().failed;
        std::printf("FAIL %s:%d: %s\n", file, line, what);
    }
}

// Printable form of bytes: control and non-ASCII bytes as \xHH.
inline std::string shown(const std::string &bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

inline void recordEqual(const std::string &actual, const std::string &expected, const char *what,
                        const char *file, int line)
{
    record(actual == expected, what, file, line);
    if (actual != expected)
        std::printf("     got      \"%s\"\n     expected \"%s\"\n", shown(actual).c_str(),
                    shown(expected).c_str());
}

// Runs one case; an exception that escapes it counts as a failed check.
template<typename Case>
void run(const char *name, Case &&body)
{
    const int failedBefore = tally().failed;
    try {
        std::forward<Case>(body)();
    } catch (const std::exception &e) {
        ++tally().failed;
        std::printf("FAIL %s: unexpected exception: %s\n", name, e.what());
    } catch (...) {
        ++tally().failed;
        std::printf("FAIL %s: unexpected exception\n", name);
    }
    if (tally().failed != failedBefore)
        std::printf("---- in %s\n", name);
}

inline int finish()
{
    std::printf("%d passed, %d failed\n", tally().passed, tally().failed);
    std::fflush(stdout);
    return tally().failed == 0 ? 0 : 1;
}

} // namespace wintest

#define CHECK(condition) ::wintest::record(static_cast<bool>(condition), #condition, __FILE__, __LINE__)
#define CHECK_EQ(actual, expected)                                                                      \
    ::wintest::recordEqual(std::string(actual), std::string(expected), #actual " == " #expected,        \
                           __FILE__, __LINE__)
