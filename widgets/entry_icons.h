// The pictures beside the launch lists' entries: the web's globe, a file's type, a
// folder, a program's own icon, and the mark of a target that is not there. Each is
// looked up once per kind (a file type per extension, a program per path) and kept.
#pragma once

#include <memory>
#include <QHash>
#include <QIcon>
#include <QString>

class QFileIconProvider;

namespace calend {

class EntryIcons
{
public:
    EntryIcons();
    ~EntryIcons();
    EntryIcons(const EntryIcons &) = delete;
    EntryIcons &operator=(const EntryIcons &) = delete;

    const QIcon &web();
    const QIcon &missing();
    const QIcon &folder();
    // The icon of the file type of `path` (an existing file): one per extension, except
    // for the files that carry a picture of their own (programs, shortcuts, icons).
    const QIcon &file(const QString &path);
    // The icon of the program at `path`.
    const QIcon &program(const QString &path);

private:
    const QIcon &lookUp(const QString &key, const QString &path);

    std::unique_ptr<QFileIconProvider> provider_;
    QHash<QString, QIcon> icons_;
};

} // namespace calend
