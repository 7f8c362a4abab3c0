// Makes a file or folder unwritable for the length of a test, also when the
// tests run as root (who ignores permission bits): then the immutable attribute
// is used, which binds root too.
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <unistd.h>

class ReadOnly
{
public:
    explicit ReadOnly(const QString &path) : path_(path)
    {
        permissions_ = QFile::permissions(path_);
        QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                         QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                         QFileDevice::ExeOther);
        if (geteuid() == 0)
            immutable_ = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path_}) == 0;
        else
            immutable_ = true;
    }
    ~ReadOnly()
    {
        if (geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path_});
        QFile::setPermissions(path_, permissions_);
    }
    ReadOnly(const ReadOnly &) = delete;
    ReadOnly &operator=(const ReadOnly &) = delete;

    // False when the file system cannot make it unwritable for this user.
    bool holds() const { return immutable_; }

private:
    QString path_;
    QFileDevice::Permissions permissions_;
    bool immutable_ = false;
};
