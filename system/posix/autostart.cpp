// The autostart entry as a Desktop Entry file in the XDG autostart folders.
#include "storage/safe_file.h"
#include "system/autostart.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace calend {
namespace {

std::string environment(const char *variable)
{
    const char *value = std::getenv(variable);
    return value ? std::string(value) : std::string();
}

// $XDG_CONFIG_HOME/autostart, or $HOME/.config/autostart when that is not an
// absolute path (the base directory rules say to ignore relative ones).
std::optional<fs::path> userAutostartFolder()
{
    const fs::path configHome = environment("XDG_CONFIG_HOME");
    if (configHome.is_absolute())
        return configHome / "autostart";
    const fs::path home = environment("HOME");
    if (home.empty())
        return std::nullopt;
    return home / ".config" / "autostart";
}

// The first absolute folder of $XDG_CONFIG_DIRS, /etc/xdg by default.
fs::path machineAutostartFolder()
{
    const std::string dirs = environment("XDG_CONFIG_DIRS");
    std::string_view rest = dirs;
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const fs::path dir(rest.substr(0, colon));
        if (dir.is_absolute())
            return dir / "autostart";
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return fs::path("/etc/xdg") / "autostart";
}

// A name with a folder separator would put the file somewhere else.
bool usableName(const std::string &name)
{
    return !name.empty() && name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

fs::path entryFile(const fs::path &folder, const std::string &name)
{
    return folder / (name + ".desktop");
}

// The path as one quoted Exec argument, then escaped as a string value, so that no
// character in it can split it, expand a variable or look like a field code.
std::string execValue(std::string_view program)
{
    std::string quoted = "\"";
    for (char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';

    std::string value;
    for (char c : quoted) {
        switch (c) {
        case '\\':
            value += "\\\\";
            break;
        case '\n':
            value += "\\n";
            break;
        case '\t':
            value += "\\t";
            break;
        case '\r':
            value += "\\r";
            break;
        default:
            value += c;
        }
    }
    return value;
}

std::string desktopEntry(const std::string &program)
{
    // The name is UTF-8 whatever the source file's encoding: "Calendário QUORVAN".
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Calend\xC3\xA1rio QUORVAN\n"
           "Exec=" +
           execValue(program) +
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

// Removes the entry file, but never a folder that happens to carry its name.
void removeEntry(const fs::path &file)
{
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(file, error)))
        return;
    fs::remove(file, error);
}

} // namespace

void GRA_AUTORUN(const std::string &name, const std::string &value) noexcept
{
    try {
        const auto folder = userAutostartFolder();
        if (!folder || !usableName(name))
            return;
        std::error_code error;
        fs::create_directories(*folder, error);
        replaceFileContents(entryFile(*folder, name), desktopEntry(value));
    } catch (...) {
        // Starting with the session is a convenience; failing to set it up is not an error.
    }
}

std::string autostartValue(const fs::path &executable)
{
    return executable.native();
}

void registerAutostart(const std::string &name, const fs::path &executable) noexcept
{
    try {
        GRA_AUTORUN(name, autostartValue(executable));
    } catch (...) { // out of memory: no entry, as for any other failure
    }
}

void APAGA_AUTORUN(const std::string &name) noexcept
{
    try {
        if (!usableName(name))
            return;
        if (const auto folder = userAutostartFolder())
            removeEntry(entryFile(*folder, name));
        // Usually not ours to change; tried anyway, like the per-user one.
        removeEntry(entryFile(machineAutostartFolder(), name));
    } catch (...) {
    }
}

} // namespace calend
