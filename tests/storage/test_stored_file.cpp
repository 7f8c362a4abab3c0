// A page's stored copy: how the last load went, the backup made before the first
// save after a failed or partial load, and outside changes noticed.
#include "storage/cell_table.h"
#include "storage/errors.h"
#include "storage/stored_file.h"
#include "test_strings.h"

#include <filesystem>
#include <fstream>
#include <QTemporaryDir>
#include <QtTest>

using calend::StoredFile;

namespace {

// The whole file byte for byte, without changing line ends. A file that can't be opened gives an
// empty string.
std::string contents(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes the bytes and returns the stamp of the result, which is what StoredFile::save expects
// from its callback, so tests use it both to prepare files and to save.
calend::FileStamp put(const std::filesystem::path &file, const std::string &bytes)
{
    // The unnamed stream closes at the end of this statement, so the stamp on the next line is
    // taken from the finished file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    return *calend::stampOf(file);
}

} // namespace

class TestStoredFile : public QObject
{
    Q_OBJECT

private slots:
    void loadsTablesAndNoticesWhatTheyLeftBehind_data()
    {
        QTest::addColumn<std::string>("bytes");
        // True if the table doesn't hold what the file said, so that saving the table would lose
        // something.
        QTest::addColumn<bool>("backupAtSave");
        QTest::newRow("whole") << std::string("2\r\n2\r\na\xA6"
                                              "b\xA6\r\nc\xA6"
                                              "d\xA6\r\n")
                               << false;
        // Other line ends alone are no loss: the same four cells are read, so no backup is due.
        QTest::newRow("line feeds only") << std::string("2\n2\na\xA6"
                                                        "b\xA6\nc\xA6"
                                                        "d\xA6\n")
                                         << false;
        QTest::newRow("lines past the row count") << std::string("2\r\n1\r\na\xA6"
                                                                 "b\xA6\r\n") +
                                                         std::string(200, 'x') + "\xA6\r\n"
                                                  << true;
        QTest::newRow("lone CRs") << std::string("2\r2\ra\xA6"
                                                 "b\xA6\r") +
                                         std::string(100, 'y') + "\xA6\r"
                                  << true;
        // The count asks for two million rows, but no rows follow. The file still has to be kept.
        QTest::newRow("over the row limit") << std::string("2\r\n2000000\r\n") << true;
        // A size-based guess let these through: the save then dropped what the table did not take.
        QTest::newRow("one short row past the row count") << std::string("2\r\n1\r\na\xA6"
                                                                         "b\xA6\r\nc\xA6\r\n")
                                                          << true;
        // The table has two columns by the file's own count, so "c" has no place in it.
        QTest::newRow("a field past the column count") << std::string("2\r\n1\r\na\xA6"
                                                                      "b\xA6"
                                                                      "c\xA6\r\n")
                                                       << true;
        QTest::newRow("text after a count") << std::string("2 3\r\n1\r\na\xA6"
                                                           "b\xA6\r\n")
                                            << true;
        // Ctrl-Z ends the text, so the "c" behind it isn't read and would be lost.
        QTest::newRow("text after a Ctrl-Z") << std::string("2\r\n1\r\na\xA6"
                                                            "b\xA6\r\n\x1A"
                                                            "c\xA6\r\n")
                                             << true;
        // The last field has neither its separator nor a line end, the sign of a file that was cut
        // off.
        QTest::newRow("cut in the middle of a row") << std::string("2\r\n2\r\na\xA6"
                                                                   "b\xA6\r\nc\xA6"
                                                                   "d")
                                                    << true;
        // Three rows are counted but one is there, so the file is treated as damaged although the
        // row itself is whole.
        QTest::newRow("cut before its last rows") << std::string("2\r\n3\r\na\xA6"
                                                                 "b\xA6\r\n")
                                                  << true;
        // Counts below 1 are shown as 1: the table is not what the file says.
        QTest::newRow("negative row count") << std::string("2\r\n-7\r\na\xA6"
                                                           "b\xA6\r\n")
                                            << true;
        QTest::newRow("no rows, one row line") << std::string("2\r\n0\r\na\xA6"
                                                              "b\xA6\r\n")
                                               << true;
        QTest::newRow("no columns") << std::string("0\r\n1\r\na\r\n") << true;
        // Blank lines, spaces and a closing Ctrl-Z carry no cells. Nothing is lost by dropping
        // them, so this file counts as whole.
        QTest::newRow("blank lines and a Ctrl-Z at the end") << std::string("2\r\n1\r\na\xA6"
                                                                            "b\xA6\r\n\r\n  \r\n\x1A")
                                                             << false;
    }
    void loadsTablesAndNoticesWhatTheyLeftBehind()
    {
        QFETCH(std::string, bytes);
        QFETCH(bool, backupAtSave);
        QTemporaryDir dir;
        const std::filesystem::path path = dir.filePath(QStringLiteral("LIST.TXT")).toStdString();
        put(path, bytes);
        // The function holds a reference to `path`, which therefore has to outlive the file
        // object; being declared first, it does.
        StoredFile file([&path] { return std::filesystem::path(path); });
        calend::CellTable table(2, 2, 1);
        // A bad file may be loaded in part or refused with an error, and both are accepted here as
        // long as the outcome is recorded. A good file that was refused would fail further down,
        // as its save would make a backup.
        try {
            QVERIFY(file.loadTableIfPresent(table));
            QCOMPARE(file.lastLoad(),
                     backupAtSave ? StoredFile::LoadOutcome::LoadedPartly : StoredFile::LoadOutcome::Loaded);
        } catch (const calend::Error &) {
            QCOMPARE(file.lastLoad(), StoredFile::LoadOutcome::LoadFailed);
        }
        // The backup has to be made before the callback runs, because the callback overwrites the
        // file: afterwards the old bytes are in the backup and "new" is in the file.
        const auto backup = file.save([](const std::filesystem::path &target) { return put(target, "new"); });
        QCOMPARE(backup.has_value(), backupAtSave);
        if (backupAtSave)
            QCOMPARE(contents(*backup), bytes);
        QCOMPARE(contents(path), std::string("new"));
        // A save also settles the outcome of the load. The file now holds what the program wrote,
        // so the next save has nothing to keep.
        QCOMPARE(file.lastLoad(), StoredFile::LoadOutcome::Loaded);
    }

    void noticesChangesMadeElsewhere()
    {
        QTemporaryDir dir;
        const std::filesystem::path path = dir.filePath(QStringLiteral("NOTES.TXT")).toStdString();
        StoredFile file([&path] { return std::filesystem::path(path); });
        QVERIFY(!file.changedOnDisk()); // nothing loaded: nothing to compare
        put(path, "one");
        // The loader reports the stamp of what it read, and later checks compare the file with
        // that stamp.
        QVERIFY(file.loadIfPresent([](const std::filesystem::path &source) {
            return calend::LoadReport{*calend::stampOf(source)};
        }));
        QVERIFY(!file.changedOnDisk());
        // "two" is as long as "one", so a comparison by size alone wouldn't notice this change.
        put(path, "two");
        QVERIFY(file.changedOnDisk());
        // The stamp returned by the callback replaces the one from the load. Without that, the
        // program's own save would look like a change made elsewhere.
        file.save([](const std::filesystem::path &target) { return put(target, "three"); });
        QVERIFY(!file.changedOnDisk());
    }

    // What a save would replace, after a load and a file deleted and made again
    // (what sync tools and editors do); an empty `after` leaves the file deleted.
    void aSaveReplacesOnlyWhatWasLoaded_data()
    {
        QTest::addColumn<QByteArray>("before"); // null: no file at the load
        QTest::addColumn<bool>("loadFails");
        QTest::addColumn<QByteArray>("after"); // null: no file at the save
        QTest::addColumn<bool>("changed");
        // A default QByteArray is null, which differs from one that is merely empty, so a missing
        // file can be told from a file without contents.
        const QByteArray none;
        QTest::newRow("made again, other bytes")
            << QByteArray("one") << false << QByteArray("second") << true;
        // A file made again has a new time and identity on the disk, but with the same bytes a
        // save would destroy nothing, so it doesn't count as changed.
        QTest::newRow("made again, same bytes") << QByteArray("one") << false << QByteArray("one") << false;
        // A deleted file has no contents that a save could overwrite, so this isn't a change
        // either.
        QTest::newRow("deleted") << QByteArray("one") << false << none << false;
        // Having found no file is remembered as well: one that turns up later was never loaded,
        // and a save would overwrite it unseen.
        QTest::newRow("none at the load, made since") << none << false << QByteArray("second") << true;
        QTest::newRow("none at the load, none since") << none << false << none << false;
        // A failed load still has to remember which bytes it met, or these two rows couldn't be
        // told apart.
        QTest::newRow("failed load, made again, other bytes")
            << QByteArray("one") << true << QByteArray("second") << true;
        QTest::newRow("failed load, made again, same bytes")
            << QByteArray("one") << true << QByteArray("one") << false;
    }
    void aSaveReplacesOnlyWhatWasLoaded()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, loadFails);
        QFETCH(QByteArray, after);
        QFETCH(bool, changed);
        QTemporaryDir dir;
        const std::filesystem::path path = dir.filePath(QStringLiteral("LIST.TXT")).toStdString();
        StoredFile file([&path] { return std::filesystem::path(path); });
        if (!before.isNull())
            put(path, before.toStdString());
        try {
            file.loadIfPresent([loadFails](const std::filesystem::path &source) {
                // Throwing from the loader plays the part of a file that can't be parsed. The
                // error comes out of loadIfPresent and is dropped below, since the test is about
                // the state left behind.
                if (loadFails)
                    throw calend::Error(calend::kInvalidNumericInput, calend::FileStage::Read);
                return calend::LoadReport{*calend::stampOf(source)};
            });
        } catch (const calend::Error &) {
        }
        // Removing first makes the later write create a new file instead of emptying the old one.
        // If there was no file, remove just returns false.
        std::filesystem::remove(path);
        if (!after.isNull())
            put(path, after.toStdString());
        QCOMPARE(file.changedOnDisk(), changed);
    }

    // Two lists that failed to load, each saved over: both old lists stay, and each
    // save names the backup it made.
    void aBackupNeverReplacesAnOlderOne()
    {
        QTemporaryDir dir;
        const std::filesystem::path path = dir.filePath(QStringLiteral("LIST.TXT")).toStdString();
        StoredFile file([&path] { return std::filesystem::path(path); });
        // Leaves the file marked as failed, so that the next save has to make a backup. The inner
        // function names its return type because it has no return statement to deduce it from.
        const auto failedLoad = [&file] {
            QVERIFY_THROWS_EXCEPTION(
                calend::Error, file.loadIfPresent([](const std::filesystem::path &) -> calend::LoadReport {
                    throw calend::Error(calend::kInvalidNumericInput, calend::FileStage::Read);
                }));
        };
        const auto write = [](const std::filesystem::path &target) {
            return put(target, "saved");
        };
        // += adds to the name without a separator, where / would start a new path part. The names
        // are LIST.TXT.bak for the first backup and LIST.TXT.1.bak once that one is taken.
        std::filesystem::path first = path;
        first += ".bak";
        std::filesystem::path second = path;
        second += ".1.bak";

        put(path, "the first list");
        failedLoad();
        QCOMPARE(file.save(write), std::optional(first));
        // The first save had settled the outcome, so the file is put in place and fails to load
        // once more to make a second backup due.
        put(path, "the second list");
        failedLoad();
        QCOMPARE(file.save(write), std::optional(second));
        // Both are read at the end, after the second save, to show that it left the first backup
        // alone.
        QCOMPARE(contents(first), std::string("the first list"));
        QCOMPARE(contents(second), std::string("the second list"));
    }

    void aFolderInTheFilesPlaceIsNoFile()
    {
        QTemporaryDir dir;
        const std::filesystem::path path = dir.filePath(QStringLiteral("LIST.TXT")).toStdString();
        std::filesystem::create_directory(path);
        StoredFile file([&path] { return std::filesystem::path(path); });
        calend::CellTable table(2, 2, 1);
        QVERIFY(!file.exists());
        // A folder under the file's name is treated like a missing file: the load returns false,
        // throws nothing and records NoFile.
        QVERIFY(!file.loadTableIfPresent(table));
        QCOMPARE(file.lastLoad(), StoredFile::LoadOutcome::NoFile);
    }
};

QTEST_APPLESS_MAIN(TestStoredFile)
#include "test_stored_file.moc"
