// Notices when another program (a sync tool, an editor) changes the data files.
// The folder is watched as well as the files: a sync tool that writes a new file
// and renames it over the old one leaves a watch on the old file with nothing to
// watch. Changes come in bursts (a save writes, flushes, renames), so they are
// told once the folder has been quiet for a moment.
#pragma once

#include <filesystem>
#include <QObject>
#include <vector>

class QFileSystemWatcher;
class QTimer;

namespace calend {

class DataFolderWatch : public QObject
{
    Q_OBJECT

public:
    explicit DataFolderWatch(QObject *parent = nullptr);

    // Watches `folder` and the files in it; replaces what was watched before.
    void watch(const std::filesystem::path &folder, const std::vector<std::filesystem::path> &files);

signals:
    // Something in the folder changed: the program's own saves too, so whoever
    // listens compares what it holds with what is on disk.
    void changed();

private:
    void rewatchFiles();

    QFileSystemWatcher *watcher_;
    QTimer *quiet_;
    std::vector<std::filesystem::path> files_;
};

} // namespace calend
