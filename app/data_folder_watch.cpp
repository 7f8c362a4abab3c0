#include "data_folder_watch.h"

#include <QFileSystemWatcher>
#include <QStringList>
#include <QTimer>

namespace calend {

namespace {

// Short enough that a change shows within a second; long enough for a save's burst.
constexpr int kQuietMs = 250;

QString pathText(const std::filesystem::path &path)
{
    return QString::fromStdU16String(path.u16string());
}

} // namespace

DataFolderWatch::DataFolderWatch(QObject *parent)
    : QObject(parent), watcher_(new QFileSystemWatcher(this)), quiet_(new QTimer(this))
{
    quiet_->setSingleShot(true);
    quiet_->setInterval(kQuietMs);
    connect(quiet_, &QTimer::timeout, this, [this] {
        rewatchFiles();
        emit changed();
    });
    const auto noticed = [this] {
        quiet_->start();
    };
    // A file made again (deleted, then written: what sync tools and editors do) is
    // watched from the moment the folder tells of it, so its writes are seen too.
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this, noticed] {
        rewatchFiles();
        noticed();
    });
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, noticed);
}

void DataFolderWatch::watch(const std::filesystem::path &folder,
                            const std::vector<std::filesystem::path> &files)
{
    const QStringList watched = watcher_->files() + watcher_->directories();
    if (!watched.isEmpty())
        watcher_->removePaths(watched);
    watcher_->addPath(pathText(folder));
    files_ = files;
    rewatchFiles();
}

// A file renamed over, removed or made again is no longer watched: watch it anew.
void DataFolderWatch::rewatchFiles()
{
    const QStringList watched = watcher_->files();
    for (const std::filesystem::path &file : files_) {
        const QString path = pathText(file);
        if (!watched.contains(path))
            watcher_->addPath(path); // fails quietly while the file is not there
    }
}

} // namespace calend
