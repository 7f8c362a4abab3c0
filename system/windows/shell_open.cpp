// Opening a listed text through the Windows shell: its default verb, no parameters,
// no working folder. The shell's own error boxes are turned off, so a failure is told
// once, in Portuguese, by the program.
#include "system/shell_open.h"

#include "system/program_lookup.h"

#include <QDir>
#include <QSettings>
#include <QWindow>
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

namespace calend {
namespace {

QString existingFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isAbsolute() && info.isFile() ? info.absoluteFilePath() : QString();
}

// The extensions a name without one is tried with, as the command prompt does.
QStringList programExtensions(const QString &name)
{
    if (!QFileInfo(name).suffix().isEmpty())
        return {QString()};
    QStringList extensions = qEnvironmentVariable("PATHEXT").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (extensions.isEmpty())
        extensions = {QStringLiteral(".COM"), QStringLiteral(".EXE"), QStringLiteral(".BAT"),
                      QStringLiteral(".CMD")};
    return extensions;
}

QString expandedEnvironment(const QString &text)
{
    const auto *source = reinterpret_cast<const wchar_t *>(text.utf16());
    const DWORD length = ExpandEnvironmentStringsW(source, nullptr, 0);
    if (length == 0)
        return text;
    std::wstring expanded(length, L'\0');
    ExpandEnvironmentStringsW(source, expanded.data(), length);
    return QString::fromWCharArray(expanded.c_str());
}

// A program registered by name ("winword", "chrome.exe") under App Paths, as the
// shell's Run box finds it.
QString registeredProgram(const QString &name)
{
    const QString key = QFileInfo(name).suffix().isEmpty() ? name + QStringLiteral(".exe") : name;
    for (const char *root : {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"}) {
        const QSettings entry(
            QLatin1String(root) +
                QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\") + key,
            QSettings::NativeFormat);
        QString path = entry.value(QStringLiteral("Default")).toString().trimmed();
        if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
            path = path.mid(1, path.size() - 2);
        const QString found = existingFile(expandedEnvironment(path));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

} // namespace

bool isStartableProgram(const QFileInfo &)
{
    return false;
}

// PATH's absolute folders with PATHEXT's extensions, then the registered programs.
// Never the working folder, where the shell itself would look first.
QString findProgram(const QString &name)
{
    const QStringList folders = qEnvironmentVariable("PATH").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QStringList extensions = programExtensions(name);
    for (const QString &folder : folders) {
        const QString unquoted = QString(folder).remove(QLatin1Char('"'));
        if (!QDir::isAbsolutePath(unquoted))
            continue;
        for (const QString &extension : extensions) {
            const QString found = existingFile(QDir(unquoted).filePath(name + extension));
            if (!found.isEmpty())
                return found;
        }
    }
    return registeredProgram(name);
}

QString DesktopShellOpener::start(const OpenRequest &request, const QString &target, QWindow *owner)
{
    const QString file = shellTarget(request);
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.hwnd = owner ? reinterpret_cast<HWND>(owner->winId()) : nullptr;
    info.lpFile = reinterpret_cast<LPCWSTR>(file.utf16());
    info.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&info))
        return {};
    const auto code = reinterpret_cast<INT_PTR>(info.hInstApp);
    // A user who declined the elevation prompt needs no message.
    if (GetLastError() == ERROR_CANCELLED)
        return {};
    return shellErrorText(target, code > 32 ? static_cast<long long>(GetLastError()) : code);
}

} // namespace calend
