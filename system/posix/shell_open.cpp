// Opening a listed text on XDG desktops: web addresses and documents through the
// desktop's handlers, programs started directly.
#include "system/shell_open.h"

#include "system/program_lookup.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace calend {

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

// The first startable program of that name in a folder of PATH.
QString findProgram(const QString &name)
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

QString DesktopShellOpener::start(const OpenRequest &request, const QString &target, QWindow *)
{
    const bool started = request.kind == OpenRequest::Kind::Program
                             ? QProcess::startDetached(request.program, {})
                             : QDesktopServices::openUrl(request.url);
    return started ? QString() : startFailureText(target);
}

} // namespace calend
