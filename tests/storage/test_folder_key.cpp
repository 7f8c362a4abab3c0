// One data folder, one key: every path that reaches the folder names the same lock,
// recovery copies and kept copies, and what earlier versions kept under the older
// keys (hashes of the path as text) is still found.
#include "file_helpers.h"
#include "storage/file_stamp.h"
#include "storage/folder_key.h"
#include "storage/folder_state.h"
#include "storage/interrupted_saves.h"
#include "storage/recovery_store.h"
#include "storage/user_state.h"

#include <cstdlib>
#include <filesystem>
#include <QTemporaryDir>
#include <QtTest>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace testfiles;

namespace {

std::string utf8(const fs::path &path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// How the last version named a data folder's state: by its text, with separator
// (recovery copies), and by its canonical path (copies of saves in place).
std::string earlierKeyOfText(const std::string &text)
{
    return calend::hexKey(calend::contentHash(text));
}

} // namespace

class TestFolderKey : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        scratch_ = std::make_unique<QTemporaryDir>();
        QVERIFY(scratch_->isValid());
        root_ = fs::path(scratch_->path().toStdString());
        ::setenv("XDG_STATE_HOME", (root_ / "state").c_str(), 1);
        fs::create_directories(root_ / "app" / "CALEND");
    }

    void cleanup()
    {
        if (mounted_)
            ::umount(mounted_->c_str());
        mounted_.reset();
    }

    void everySpellingOfOneFolderGivesOneKey_data()
    {
        QTest::addColumn<QString>("spelling"); // relative to the scratch folder
        QTest::addColumn<QString>("setUp");    // "", "link", "parent link" or "bind mount"
        QTest::newRow("as made") << "app/CALEND" << "";
        QTest::newRow("trailing separator") << "app/CALEND/" << "";
        QTest::newRow("doubled separators") << "app//CALEND" << "";
        QTest::newRow("through ..") << "app/../app/CALEND" << "";
        QTest::newRow("a link to the folder") << "elsewhere" << "link";
        QTest::newRow("a link to the program's folder") << "shortcut/CALEND" << "parent link";
        QTest::newRow("a bind mount of the program's folder") << "mounted/CALEND" << "bind mount";
    }

    void everySpellingOfOneFolderGivesOneKey()
    {
        QFETCH(QString, spelling);
        QFETCH(QString, setUp);
        if (setUp == QLatin1String("link"))
            fs::create_directory_symlink(root_ / "app" / "CALEND", root_ / "elsewhere");
        if (setUp == QLatin1String("parent link"))
            fs::create_directory_symlink(root_ / "app", root_ / "shortcut");
        if (setUp == QLatin1String("bind mount")) {
            fs::create_directory(root_ / "mounted");
            if (::mount((root_ / "app").c_str(), (root_ / "mounted").c_str(), nullptr, MS_BIND, nullptr) != 0)
                QSKIP("this machine lets no bind mount be made here");
            mounted_ = root_ / "mounted";
        }
        const fs::path reached = root_ / spelling.toStdString();
        QCOMPARE(calend::folderKey(reached), calend::folderKey(root_ / "app" / "CALEND"));
        QCOMPARE(calend::FolderState(reached).recoveryFolder(),
                 calend::FolderState(root_ / "app" / "CALEND").recoveryFolder());
    }

    void otherFoldersGetOtherKeys()
    {
        fs::create_directories(root_ / "other" / "CALEND");
        const std::string key = calend::folderKey(root_ / "app" / "CALEND");
        QCOMPARE(key.size(), std::size_t(16));
        QVERIFY(calend::folderKey(root_ / "other" / "CALEND") != key);
        // A folder not made yet is named by its path, the same way every time.
        const fs::path missing = root_ / "missing" / "CALEND";
        QCOMPARE(calend::folderKey(missing), calend::folderKey(root_ / "missing/./CALEND/"));
        QVERIFY(calend::folderKey(missing) != key);
    }

    // A new folder may take the inode number of a deleted one: it must not take
    // that folder's copies with it.
    void aFolderMadeAgainIsAnotherFolder()
    {
        const fs::path folder = root_ / "again" / "CALEND";
        fs::create_directories(folder);
        const std::string before = calend::folderKey(folder);
        fs::remove(folder);
        fs::create_directory(folder);
        QVERIFY(calend::folderKey(folder) != before);
    }

    void recoveryCopiesKeptUnderAnEarlierKeyAreFound()
    {
        const std::string text = utf8(root_ / "app" / "CALEND") + "/";
        const fs::path earlier = root_ / "state" / "calendario" / "recovery" / earlierKeyOfText(text);
        fs::create_directories(earlier);
        putContents(earlier / "TS_NOTA.txt", "typed before the update");

        const calend::RecoveryStore store(text);
        const std::vector<calend::RecoveryStore::Copy> copies = store.copies();
        QCOMPARE(copies.size(), std::size_t(1));
        QCOMPARE(copies[0].page, std::string("TS_NOTA"));
        QCOMPARE(copies[0].utf8, std::string("typed before the update"));
        QVERIFY(!fs::exists(earlier));
        QVERIFY(store.folder() != earlier);
    }

    void aCopyUnderBothKeysKeepsBoth()
    {
        const std::string text = utf8(root_ / "app" / "CALEND") + "/";
        const fs::path earlier = root_ / "state" / "calendario" / "recovery" / earlierKeyOfText(text);
        const fs::path current = calend::FolderState(root_ / "app" / "CALEND").recoveryFolder();
        fs::create_directories(earlier);
        fs::create_directories(current);
        putContents(earlier / "TS_NOTA.txt", "older");
        putContents(current / "TS_NOTA.txt", "newer");

        QStringList texts;
        for (const calend::RecoveryStore::Copy &copy : calend::RecoveryStore(text).copies())
            texts << QString::fromStdString(copy.page + "=" + copy.utf8);
        texts.sort();
        QCOMPARE(texts, (QStringList{"TS_NOTA=newer", "TS_NOTA=older"}));
    }

    void aSaveInPlaceKeptUnderAnEarlierKeyIsPutBack()
    {
        const fs::path folder = root_ / "app" / "CALEND";
        const std::string name = "CALENDARIO_SITES.TXT";
        const fs::path earlier =
            root_ / "state" / "calendario" / ("saves-" + earlierKeyOfText(fs::canonical(folder).native()));
        fs::create_directories(earlier);
        putContents(folder / name, "the new");
        // What a save in place by an ended process left: the old contents and a note
        // of the longer bytes it was writing.
        const std::string writing = "the new list";
        const fs::path copy = earlier / (name + ".old-999999999-0a1b2c3d4e5f");
        putContents(copy, "the old list");
        putContents(calend::intentPathFor(copy),
                    calend::intentText({writing.size(), calend::contentHash(writing)}));

        const std::vector<calend::InterruptedSave> found = calend::recoverInterruptedSaves(folder, name);
        QCOMPARE(found.size(), std::size_t(1));
        QCOMPARE(contents(folder / name), std::string("the old list"));
        QVERIFY(!fs::exists(copy));
    }

private:
    std::unique_ptr<QTemporaryDir> scratch_;
    fs::path root_;
    std::optional<fs::path> mounted_;
};

QTEST_GUILESS_MAIN(TestFolderKey)
#include "test_folder_key.moc"
