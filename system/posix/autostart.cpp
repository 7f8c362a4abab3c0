// The autostart entry as a Desktop Entry file in the XDG autostart folders.
#include "system/autostart.h"

#include "storage/errors.h"
#include "storage/safe_file.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// The failure as the user reads it: the file, then the system's description.
std::string failureText(const fs::path &file, const std::error_code &error)
{
    return "\"" + file.string() + "\": " + systemErrorDescription(error.value());
}

// Removes the entry file, but never a folder that happens to carry its name. A file
// that is not there (nor could be: a file in a folder's place) is no failure.
std::string removeEntry(const fs::path &file)
{
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(file, error)))
        return {};
    if (fs::remove(file, error) || !error || error.value() == ENOENT || error.value() == ENOTDIR)
        return {};
    return failureText(file, error);
}

// What a session does with the entry file: nullopt when it is not there or disabled,
// else its Exec value as written.
std::optional<std::string> enabledExec(const fs::path &file)
{
    std::ifstream in(file);
    if (!in)
        return std::nullopt;
    std::optional<std::string> exec;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false")
            return std::nullopt;
        if (line.starts_with("Exec=") && !exec)
            exec = line.substr(5);
    }
    return exec;
}

} // namespace

std::string GRA_AUTORUN(const std::string &name, const std::string &value) noexcept
{
    try {
        const auto folder = userAutostartFolder();
        if (!folder)
            return "sem pasta pessoal (HOME)";
        if (!usableName(name))
            return "nome recusado: " + name;
        const fs::path file = entryFile(*folder, name);
        std::error_code error;
        fs::create_directories(*folder, error);
        try {
            replaceFileContents(file, desktopEntry(value));
        } catch (const Error &e) {
            // The user is told which file, whether or not the error names it.
            return e.path().empty() ? "\"" + file.string() + "\": " + e.what() : std::string(e.what());
        }
        return {};
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
        return "?";
    }
}

std::string autostartValue(const fs::path &executable)
{
    return executable.native();
}

std::string registerAutostart(const std::string &name, const fs::path &executable) noexcept
{
    try {
        return GRA_AUTORUN(name, autostartValue(executable));
    } catch (...) { // out of memory
        return "?";
    }
}

std::string APAGA_AUTORUN(const std::string &name) noexcept
{
    try {
        if (!usableName(name))
            return {};
        std::string failure;
        if (const auto folder = userAutostartFolder())
            failure = removeEntry(entryFile(*folder, name));
        // Usually not ours to change; tried anyway, like the per-user one, and not told.
        removeEntry(entryFile(machineAutostartFolder(), name));
        return failure;
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
        return "?";
    }
}

bool autostartEntryPresent(const std::string &name, const fs::path &executable) noexcept
{
    try {
        if (!usableName(name))
            return false;
        // The user's file, when there, hides the machine's of the same name.
        fs::path file = entryFile(machineAutostartFolder(), name);
        if (const auto folder = userAutostartFolder()) {
            std::error_code error;
            if (fs::exists(fs::symlink_status(entryFile(*folder, name), error)))
                file = entryFile(*folder, name);
        }
        const auto exec = enabledExec(file);
        return exec && *exec == execValue(autostartValue(executable));
    } catch (...) {
        return false;
    }
}

} // namespace calend
