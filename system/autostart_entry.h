// The start-with-the-session entry of one program, as the parameters page keeps it:
// the desktop's own entry (autostart.h) in the program, a fake in tests.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace calend {

class AutostartEntry
{
public:
    virtual ~AutostartEntry() = default;

    // Writes the entry, or removes it; the failure as the user is told it (the
    // system's own text), empty when done. A missing entry removes without failing.
    virtual std::string write() = 0;
    virtual std::string remove() = 0;
    // Whether the session starts the program through the entry now.
    virtual bool present() = 0;
};

// The desktop's entry `name` (the Run value on Windows, the XDG autostart file
// elsewhere) for the program at `executable`.
std::shared_ptr<AutostartEntry> sessionAutostart(std::string name, std::filesystem::path executable);

} // namespace calend
