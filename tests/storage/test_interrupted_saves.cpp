// A save in place killed half-way: the old contents survive it (beside the file, or
// in the user's own folder when the data folder takes no new files), and the next
// start puts them back, or keeps both versions when the file changed since.
#include "file_helpers.h"
#include "storage/file_stamp.h"
#include "storage/interrupted_saves.h"
#include "storage/safe_file.h"
#include "storage/temporary_files.h"
#include "tests/support/read_only.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <QTemporaryDir>
#include <QtTest>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace testfiles;
using Outcome = calend::InterruptedSave::Outcome;

namespace {

// Left-over names are built by adding to this 20-character name, and leftTemporaryFiles relies on
// its length to find the process id.
const std::string kName = "CALENDARIO_SITES.TXT";


// A list of `rows` lines, told apart by `mark`.
std::string list(char mark, int rows)
{
    // The row count is part of the header and the mark stands twice in each row, so lists with
    // other marks differ from the second line or the first row on. A mixture of two such lists
    // equals neither, which is how killedSavesInPlace tells a torn file.
    std::string bytes = "2\r\n" + std::to_string(rows) + "\r\n";
    for (int row = 0; row < rows; ++row)
        bytes +=
            std::string(1, mark) + " site " + std::to_string(row) + "\xA6www.site" + mark + ".com\xA6\r\n";
    return bytes;
}

// The copy and note an interrupted save in place of `kName` leaves in `where`.
fs::path leaveCopy(const fs::path &where, long owner, const std::string &old, const std::string *writing)
{
    // The owner's process id sits between ".old-" and a fixed ending: owner 4321 gives
    // "CALENDARIO_SITES.TXT.old-4321-0a1b2c3d4e5f". Whether that process still runs decides if the
    // save counts as interrupted.
    fs::path copy = where / (kName + ".old-" + std::to_string(owner) + "-0a1b2c3d4e5f");
    putContents(copy, old);
    // A null `writing` stands for a save killed after its copy was made but before it noted the
    // size and hash of the new bytes.
    if (writing)
        putContents(calend::intentPathFor(copy),
                    calend::intentText({writing->size(), calend::contentHash(*writing)}));
    return copy;
}

} // namespace

// Most tests build by hand the files a killed save leaves, run the start-up calls on them and
// compare what is on disk and what is told. killedSavesInPlace makes the same leftovers for real,
// by killing child processes. Qt Test runs a `_data` method first and then its test once per row.
class TestInterruptedSaves : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void putsBackOrKeepsBoth_data();
    void putsBackOrKeepsBoth();
    void aSaveStillRunningIsLeftAlone();
    void startUpCleaningKeepsTheCopies();
    void killedSavesInPlace_data();
    void killedSavesInPlace();
    void leftTemporaryFiles_data();
    void leftTemporaryFiles();

private:
    // A member, so that the folder outlives the single tests and is removed with the test object.
    QTemporaryDir state_;
};

// Qt Test calls this before the first test, so the variable is set before any test asks for
// privateCopyFolder. Child processes forked later inherit it.
void TestInterruptedSaves::initTestCase()
{
    // The user's own folder of these tests, not of the account running them.
    ::setenv("XDG_STATE_HOME", state_.path().toLocal8Bit().constData(), 1);
}

// Seven cases, each with the copy beside the file and again in the user's folder, make 14 rows.
// Both places must lead to the same outcome.
void TestInterruptedSaves::putsBackOrKeepsBoth_data()
{
    QTest::addColumn<bool>("privateFolder"); // the data folder took no copy
    QTest::addColumn<bool>("noted");         // the save noted what it was writing
    QTest::addColumn<QString>("fileNow");    // "-": no file
    QTest::addColumn<bool>("told");
    // Kept as an int so that the enum needs no registration with Qt's type system. Rows that tell
    // nothing carry 0, which the test never reads.
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("fileAfter");

    const QString old = QStringLiteral("the old list");
    const QString written = QStringLiteral("the new list, longer");
    for (const bool inPrivate : {false, true}) {
        const char *where = inPrivate ? "user's folder: " : "beside: ";
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow((std::string(where) + name).c_str());
        };
        // "the new" is the first 7 of the 20 bytes being written, so the file is a part of the
        // noted save and the old list comes back.
        row("cut short") << inPrivate << true << QStringLiteral("the new") << true << int(Outcome::Restored)
                         << old;
        // An empty string is not "-": the test makes a file of zero bytes, as a save killed just
        // after emptying it would leave.
        row("emptied") << inPrivate << true << QString() << true << int(Outcome::Restored) << old;
        row("file gone") << inPrivate << true << QStringLiteral("-") << true << int(Outcome::Restored) << old;
        // The file still equals the copy, so there is nothing to put back: the copy goes and
        // nobody is told.
        row("never begun") << inPrivate << false << old << false << 0 << old;
        // The file matches the noted bytes, so the save did finish. Putting the old list back here
        // would lose a good save.
        row("whole, only the clean-up cut short") << inPrivate << true << written << false << 0 << written;
        // These 35 bytes cannot be a part of the 20 being written, so they came from elsewhere and
        // must not be overwritten.
        row("changed since") << inPrivate << true << QStringLiteral("another program's list, much longer")
                             << true << int(Outcome::KeptBoth)
                             << QStringLiteral("another program's list, much longer");
        // Without a note nothing shows that "x" came from the save, so the file stays and the old
        // contents are kept as well.
        row("changed, nothing noted") << inPrivate << false << QStringLiteral("x") << true
                                      << int(Outcome::KeptBoth) << QStringLiteral("x");
    }
}

void TestInterruptedSaves::putsBackOrKeepsBoth()
{
    QFETCH(bool, privateFolder);
    QFETCH(bool, noted);
    QFETCH(QString, fileNow);
    QFETCH(bool, told);
    QFETCH(int, outcome);
    QFETCH(QString, fileAfter);

    QTemporaryDir scratch;
    const fs::path folder = fs::path(scratch.path().toStdString()) / "CALEND";
    fs::create_directory(folder);
    const fs::path file = folder / kName;
    const std::string old = "the old list";
    const std::string writing = "the new list, longer";
    if (fileNow != QLatin1String("-"))
        putContents(file, fileNow.toStdString());
    // The private folder is derived from the data folder and may not exist yet. For the data
    // folder itself, create_directories has nothing to do.
    const fs::path where = privateFolder ? calend::privateCopyFolder(folder) : folder;
    fs::create_directories(where);
    // The owner is a process that has ended; with a live one, recovery would have to leave
    // everything alone, as aSaveStillRunningIsLeftAlone checks.
    const fs::path copy = leaveCopy(where, endedProcessId(), old, noted ? &writing : nullptr);

    const std::vector<calend::InterruptedSave> found = calend::recoverInterruptedSaves(folder, kName);

    QCOMPARE(found.size(), std::size_t(told ? 1 : 0));
    QCOMPARE(contents(file), fileAfter.toStdString());
    // Copy and note must be gone in every row, told or not, or the next start would settle the
    // same save again.
    QVERIFY(!fs::exists(copy));
    QVERIFY(!fs::exists(calend::intentPathFor(copy)));
    if (!told)
        return;
    QCOMPARE(found[0].file, file);
    QCOMPARE(int(found[0].outcome), outcome);
    if (found[0].outcome == Outcome::KeptBoth) {
        // The kept version lies where the copy was: beside the file, or in the user's folder for
        // the private rows.
        QCOMPARE(found[0].oldContents, where / (kName + ".bak"));
        QCOMPARE(contents(found[0].oldContents), old);
        // Told once: the next start finds nothing more.
        QVERIFY(calend::recoverInterruptedSaves(folder, kName).empty());
    }
}

// The same kind of leftovers as in the "cut short" row, but owned by this very process, which is
// alive. Restoring now would write into a file that its save is still writing.
void TestInterruptedSaves::aSaveStillRunningIsLeftAlone()
{
    QTemporaryDir scratch;
    const fs::path folder = scratch.path().toStdString();
    putContents(folder / kName, "the new");
    const std::string writing = "the new list";
    const fs::path copy = leaveCopy(folder, ::getpid(), "the old list", &writing);
    QVERIFY(calend::recoverInterruptedSaves(folder, kName).empty());
    QCOMPARE(contents(folder / kName), std::string("the new"));
    QVERIFY(fs::exists(copy));
    QVERIFY(fs::exists(calend::intentPathFor(copy)));
}

// The cleaning of temporary files runs before recovery at a start. Here the copy's owner has
// ended, yet the copy must survive, since recovery has no other source for the old contents.
void TestInterruptedSaves::startUpCleaningKeepsTheCopies()
{
    QTemporaryDir scratch;
    const fs::path folder = scratch.path().toStdString();
    const std::string writing = "the new list";
    const fs::path copy = leaveCopy(folder, endedProcessId(), "the old list", &writing);
    calend::removeStaleTemporaryFiles(folder, kName);
    QVERIFY(fs::exists(copy));
    QVERIFY(fs::exists(calend::intentPathFor(copy)));
}

// A replacing save interrupted around its rename (a power cut on FAT, a kill): the new
// file it leaves is whole or not, and the data file is missing, cut, or whole.
void TestInterruptedSaves::leftTemporaryFiles_data()
{
    QTest::addColumn<QString>("temporary"); // "whole", "cut", "unwritten" (right size, zeros)
    QTest::addColumn<bool>("running");      // its save is still going on
    QTest::addColumn<QString>("fileNow");   // "-": no file
    QTest::addColumn<int>("outcome");       // -1: nothing told
    QTest::addColumn<QString>("fileAfter");
    QTest::addColumn<bool>("temporaryStays");

    const QString old = QStringLiteral("the old list");
    const QString saved = QStringLiteral("the new list, longer");
    const QString none = QStringLiteral("-");
    // The data file is gone and the left file holds all the new bytes, so the save is completed
    // from it.
    QTest::newRow("whole, file missing")
        << "whole" << false << none << int(Outcome::Completed) << saved << false;
    // The data file has 7 of its 12 old bytes. It stays as it is, and the whole new list is kept
    // under another name instead of replacing it.
    QTest::newRow("whole, file cut") << "whole" << false << "the old" << int(Outcome::KeptSaved) << "the old"
                                     << false;
    QTest::newRow("whole, file emptied") << "whole" << false << "" << int(Outcome::KeptSaved) << "" << false;
    // With the old list whole, the save simply did not happen: the left file is dropped without a
    // word.
    QTest::newRow("whole, file untouched") << "whole" << false << old << -1 << old << false;
    QTest::newRow("whole, file replaced") << "whole" << false << saved << -1 << saved << false;
    QTest::newRow("cut, file missing") << "cut" << false << none << -1 << none << false;
    // The size is right, 20 bytes, but they are all zeros. A check of the size alone would take
    // this file for the saved list; its hash differs.
    QTest::newRow("never written, file missing") << "unwritten" << false << none << -1 << none << false;
    QTest::newRow("cut, file untouched") << "cut" << false << old << -1 << old << false;
    // The owner is alive, so even a whole file with no data file beside it must stay for its save
    // to rename.
    QTest::newRow("save still running") << "whole" << true << none << -1 << none << true;
}

void TestInterruptedSaves::leftTemporaryFiles()
{
    QFETCH(QString, temporary);
    QFETCH(bool, running);
    QFETCH(QString, fileNow);
    QFETCH(int, outcome);
    QFETCH(QString, fileAfter);
    QFETCH(bool, temporaryStays);

    QTemporaryDir scratch;
    const fs::path folder = scratch.path().toStdString();
    const fs::path file = folder / kName;
    const std::string old = "the old list";
    const std::string saved = "the new list, longer";
    if (fileNow != QLatin1String("-"))
        putContents(file, fileNow.toStdString());
    // What the left file should hold, 20 bytes with this hash, and the 12 bytes of the file it was
    // to replace.
    const calend::TemporaryIntent intent{saved.size(), calend::contentHash(saved), old.size()};
    const std::string name = calend::temporaryNameFor(kName, intent);
    // The generated name carries this process's id, so the next statement swaps in the wanted
    // owner. Searching from position 25, past the 20 characters of kName and the 5 of ".tmp-",
    // finds the dash after the id, and the rest is kept: "…tmp-812-rest" becomes "…tmp-4321-rest"
    // for owner 4321. The dash must be there, or substr throws.
    const std::string owner = std::to_string(running ? ::getpid() : endedProcessId());
    // Another process's name: the process id follows ".tmp-".
    const std::string left = kName + ".tmp-" + owner + name.substr(name.find('-', kName.size() + 5));
    // The name always announces the whole save; just the bytes are spoilt, so a "cut" file holds
    // "the new" under a name that promises 20 bytes.
    std::string leftBytes = saved;
    if (temporary == QLatin1String("cut"))
        leftBytes.resize(7);
    else if (temporary == QLatin1String("unwritten"))
        leftBytes.assign(saved.size(), '\0');
    putContents(folder / left, leftBytes);

    // As a start does: stale temporary files cleared, then interrupted saves settled.
    calend::removeStaleTemporaryFiles(folder, kName);
    const std::vector<calend::InterruptedSave> found = calend::recoverInterruptedSaves(folder, kName);

    QCOMPARE(found.size(), std::size_t(outcome < 0 ? 0 : 1));
    if (fileAfter == QLatin1String("-"))
        QVERIFY(!fs::exists(file));
    else
        QCOMPARE(contents(file), fileAfter.toStdString());
    QCOMPARE(fs::exists(folder / left), temporaryStays);
    if (outcome < 0)
        return;
    QCOMPARE(found[0].file, file);
    QCOMPARE(int(found[0].outcome), outcome);
    // In this outcome `oldContents` leads to the newly saved bytes, because the data file kept its
    // own cut contents.
    if (found[0].outcome == Outcome::KeptSaved) {
        QCOMPARE(found[0].oldContents, folder / (kName + ".bak"));
        QCOMPARE(contents(found[0].oldContents), saved);
    }
    // Told once: the next start finds nothing more.
    calend::removeStaleTemporaryFiles(folder, kName);
    QVERIFY(calend::recoverInterruptedSaves(folder, kName).empty());
}

// Either case rules out renaming a new file into place: a closed folder takes none, and a rename
// would part the file from its other hard link.
void TestInterruptedSaves::killedSavesInPlace_data()
{
    QTest::addColumn<bool>("hardLinked"); // otherwise the folder takes no new files
    QTest::newRow("folder closed to new files") << false;
    QTest::newRow("hard-linked file") << true;
}

// Saves of a 4 MB list killed at random moments: a file left torn by the kill gets
// its old contents back at the next start; every other file is whole, old or new.
void TestInterruptedSaves::killedSavesInPlace()
{
    QFETCH(bool, hardLinked);
    constexpr int kTrials = 60;

    QTemporaryDir scratch;
    // The data folder is one level down so that the second hard link can lie outside it and the
    // entry count at the end stays 1.
    const fs::path folder = fs::path(scratch.path().toStdString()) / "CALEND";
    fs::create_directory(folder);
    const fs::path file = folder / kName;
    const std::string old = list('o', 60000);
    const std::string written = list('n', 61000);
    putContents(file, old);
    if (hardLinked)
        fs::create_hard_link(file, fs::path(scratch.path().toStdString()) / "link");
    // Declared after `scratch`, so it is destroyed first, before the temporary folder is removed.
    // It stays empty in the hard-link case, where the folder remains open.
    std::optional<ReadOnly> closed;
    if (!hardLinked) {
        closed.emplace(QString::fromStdString(folder.string()));
        if (!closed->holds())
            QSKIP("cannot close a folder to new files here");
    }

    // How long one whole save takes here, to spread the kills over it.
    const auto started = std::chrono::steady_clock::now();
    calend::replaceFileContents(file, written);
    const auto saveTime = std::chrono::steady_clock::now() - started;
    // The timing run left the new list in the file; the first trial must start from the old one.
    calend::replaceFileContents(file, old);

    // A fixed seed draws the same numbers on each run, though the moments still shift with the
    // measured save time and the scheduler.
    std::mt19937 random(12345);
    int torn = 0;
    int restored = 0;
    int kept = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        const pid_t child = ::fork();
        // The child leaves by _exit on both paths, so it never runs the parent's destructors,
        // which would delete the folder under test, nor goes on with the test itself.
        if (child == 0) {
            try {
                calend::replaceFileContents(file, written);
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        // The range goes a fifth past the measured time: a save of 10 ms is killed between 0 and
        // 12 ms after the fork, so that some kills fall near the end or after it.
        std::uniform_int_distribution<long long> at(0, std::chrono::nanoseconds(saveTime).count() * 6 / 5);
        std::this_thread::sleep_for(std::chrono::nanoseconds(at(random)));
        ::kill(child, SIGKILL);
        // Waiting also reaps the child. Until then its id still belongs to a process entry, and
        // its save could pass for one still running.
        int status = 0;
        ::waitpid(child, &status, 0);
        // A killed child has not exited, which is fine; one that finished before the signal must
        // have saved without an exception.
        QVERIFY(!WIFEXITED(status) || WEXITSTATUS(status) == 0);

        const std::string left = contents(file);
        if (left != old && left != written)
            ++torn;
        // The next start, as the program makes it.
        calend::removeStaleTemporaryFiles(folder, kName);
        const std::vector<calend::InterruptedSave> found = calend::recoverInterruptedSaves(folder, kName);
        // Any outcome but Restored counts as kept, and that count must end at 0.
        for (const calend::InterruptedSave &save : found)
            ++(save.outcome == Outcome::Restored ? restored : kept);
        const std::string after = contents(file);
        QVERIFY2(after == old || after == written, ("trial " + std::to_string(trial)).c_str());
        // For a torn file a whole result is not enough: it must be the old list, the one the copy
        // held.
        if (left != old && left != written)
            QCOMPARE(after, old);
        // Trials that ended with the new list are set back, so that each one starts from the old
        // contents.
        if (after != old)
            calend::replaceFileContents(file, old);
    }
    qInfo("%d killed saves: %d left the file torn, %d restored at the next start, %d kept both", kTrials,
          torn, restored, kept);
    // Nobody but the killed saves writes this file, so keeping both would mean that a torn file
    // was taken for a foreign change.
    QCOMPARE(kept, 0);
    // Each torn file is restored once, and a file found whole is never reported as restored.
    QCOMPARE(restored, torn);
    QCOMPARE(entryCount(folder), 1);
    const fs::path copies = calend::privateCopyFolder(folder);
    // The private folder may never have been made; if it was, no copy or note may remain in it.
    QVERIFY(!fs::exists(copies) || fs::is_empty(copies));
}

// Runs without a display. The .moc file is included below because the Q_OBJECT class is declared
// in this source file.
QTEST_GUILESS_MAIN(TestInterruptedSaves)
#include "test_interrupted_saves.moc"
