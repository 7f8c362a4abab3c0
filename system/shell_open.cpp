#include "system/shell_open.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QWindow>

#ifdef _WIN32
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>
#endif

namespace calend {
namespace {

using Kind = OpenRequest::Kind;

// A scheme of two characters or more: "C:" is a drive, not a URL.
bool hasUrlScheme(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+-]+:"));
    return scheme.match(text).hasMatch();
}

// "www.example.com", "example.com.br/path", "10.0.0.1:8080": a dotted host name whose
// last label starts with a letter, or an IPv4 address, then an optional port and path.
bool looksLikeWebAddress(const QString &text)
{
    static const QRegularExpression address(QStringLiteral(
        R"(^(?:(?:[\p{L}\p{N}](?:[\p{L}\p{N}-]*[\p{L}\p{N}])?\.)+\p{L}[\p{L}\p{N}-]*[\p{L}\p{N}])"
        R"(|\d{1,3}(?:\.\d{1,3}){3})(?::\d{1,5})?(?:[/?#]\S*)?$)"));
    return address.match(text).hasMatch();
}

// Executable bits alone are not enough: files on FAT and NTFS mounts all carry them,
// and a plain file handed to exec would end up run by /bin/sh.
bool isStartableProgram(const QFileInfo &info)
{
    if (!info.isFile() || !info.isExecutable())
        return false;
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    return head.startsWith("\177ELF") || head.startsWith("#!");
}

// A program name alone ("gedit"): no folder, no scheme, nothing that names a file
// in the working folder, where it would be a path rather than a name.
bool isBareProgramName(const QString &text)
{
    return !text.contains(QLatin1Char('/')) && !text.contains(QChar(0)) && !hasUrlScheme(text) &&
           text != QLatin1String(".") && text != QLatin1String("..") && !QFileInfo::exists(text);
}

// The first startable program of that name in a folder of PATH, as the Windows
// shell finds a registered program by its name. Empty and relative entries would
// mean the working folder, which means nothing to the user: they are skipped.
QString programInPath(const QString &name)
{
    const QString path = QString::fromLocal8Bit(qgetenv("PATH"));
    const QStringList folders = path.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &folder : folders) {
        if (!QDir::isAbsolutePath(folder))
            continue;
        const QFileInfo candidate(QDir(folder).filePath(name));
        if (isStartableProgram(candidate))
            return candidate.absoluteFilePath();
    }
    return {};
}

} // namespace

OpenRequest classifyOpenTarget(const QString &target)
{
    const QString text = target.trimmed();
    if (text.isEmpty())
        return {};

    // Relative paths are not looked up: the working folder means nothing to the user.
    if (QDir::isAbsolutePath(target)) {
        const QFileInfo info(target);
        if (isStartableProgram(info))
            return {Kind::Program, QUrl(), info.absoluteFilePath()};
        if (info.exists())
            return {Kind::Document, QUrl::fromLocalFile(info.absoluteFilePath()), QString()};
    }

    if (isBareProgramName(text)) {
        const QString program = programInPath(text);
        if (!program.isEmpty())
            return {Kind::Program, QUrl(), program};
    }

    if (hasUrlScheme(text)) {
        const QUrl url(text, QUrl::TolerantMode);
        if (url.isValid())
            return {Kind::WebAddress, url, QString()};
        return {};
    }

    if (looksLikeWebAddress(text)) {
        const QUrl url = QUrl::fromUserInput(text);
        if (url.isValid() && !url.host().isEmpty())
            return {Kind::WebAddress, url, QString()};
    }
    return {};
}

void DesktopShellOpener::open(const QString &target, [[maybe_unused]] QWindow *owner)
{
#ifdef _WIN32
    const auto ownerHandle = owner ? reinterpret_cast<HWND>(owner->winId()) : nullptr;
    // Default verb, no parameters, no working folder, normal window; result ignored.
    ShellExecuteW(ownerHandle, nullptr, reinterpret_cast<LPCWSTR>(target.utf16()), nullptr, nullptr,
                  SW_SHOWNORMAL);
#else
    const OpenRequest request = classifyOpenTarget(target);
    switch (request.kind) {
    case Kind::WebAddress:
    case Kind::Document:
        QDesktopServices::openUrl(request.url);
        break;
    case Kind::Program:
        QProcess::startDetached(request.program, {});
        break;
    case Kind::Nothing:
        break;
    }
#endif
}

} // namespace calend
