// Makes a file or folder unwritable for the length of a test, on every platform:
// the permission bits (on Windows the read-only attribute, which a save meets as
// "access denied" when it replaces the file), and where they do not bind this user
// (root on Linux) the immutable attribute, which binds root too.
// holds() says whether a write really fails now, found by trying one: where nothing
// binds (a folder on Windows, whose read-only attribute refuses no new file; anything
// under Wine run as root) the test says so instead of checking a save that succeeds.
#pragma once

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>

class ReadOnly
{
public:
    explicit ReadOnly(const QString &path) : path_(path)
    {
        permissions_ = QFile::permissions(path_);
        QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                         QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                         QFileDevice::ExeOther);
        holds_ = !writable();
        if (!holds_) {
            // Fails to start where there is no chattr (Windows), or changes nothing
            // where the file system has no such attribute.
            immutable_ = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path_}) == 0;
            holds_ = immutable_ && !writable();
        }
    }
    ~ReadOnly()
    {
        if (immutable_)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path_});
        QFile::setPermissions(path_, permissions_);
    }
    ReadOnly(const ReadOnly &) = delete;
    ReadOnly &operator=(const ReadOnly &) = delete;

    // False when nothing here makes it unwritable for this user.
    bool holds() const { return holds_; }
    // Why it does not hold, for the test's skip message.
    const char *whyNot() const
    {
        return QFileInfo(path_).isDir()
                   ? "no folder refuses new files here: Windows' read-only attribute does not, Wine keeps no "
                     "access lists, and permission bits do not bind root"
                   : "this user writes a read-only file here: root, also under Wine, which keeps the "
                     "read-only attribute as the Unix write bits";
    }

private:
    // A file opened for appending (nothing written), or a new file made and removed
    // again in the folder.
    bool writable() const
    {
        if (!QFileInfo(path_).isDir()) {
            QFile file(path_);
            return file.open(QIODevice::WriteOnly | QIODevice::Append);
        }
        QFile probe(path_ + QStringLiteral("/.read-only-probe"));
        if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
        probe.close();
        probe.remove();
        return true;
    }

    QString path_;
    QFileDevice::Permissions permissions_;
    bool immutable_ = false;
    bool holds_ = false;
};
