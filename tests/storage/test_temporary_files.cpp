// The names of the files a save writes beside a data file, and clearing away the
// ones a crash left behind.
#include "file_helpers.h"
#include "storage/file_stamp.h"
#include "storage/temporary_files.h"
#include "test_strings.h"

#include <filesystem>
#include <QtTest>
#include <set>
#include <string>

namespace fs = std::filesystem;
using namespace testfiles;

namespace {


} // namespace

// The names carry all the information here: temporaryNameFor builds them, temporaryFileOwner and
// temporaryFileIntent read them back, and removeStaleTemporaryFiles is checked against files whose
// names differ in just those parts.
class TestTemporaryFiles : public QObject
{
    Q_OBJECT

private slots:
    void namesAreNewAndOurs();
    void owner_data();
    void owner();
    void intent_data();
    void intent();
    void processIsRunning();
    void removesOnlyStaleFilesOfTheDataFile();
};

void TestTemporaryFiles::namesAreNewAndOurs()
{
    std::set<std::string> seen;
    // The process id is the same in all the names, so the rest of the name has to tell them apart.
    // The insert reports false on the first repeat.
    for (int i = 0; i < 1000; ++i) {
        const std::string name = calend::temporaryNameFor("CALENDARIO_SITES.TXT");
        QVERIFY(seen.insert(name).second);
        QCOMPARE(calend::temporaryFileOwner(name, "CALENDARIO_SITES.TXT"),
                 std::optional<long>(QCoreApplication::applicationPid()));
        // The shorter name is a prefix of the real one. Matching by prefix alone would let one
        // data file claim another's temporary files.
        QCOMPARE(calend::temporaryFileOwner(name, "CALENDARIO_SITES"), std::optional<long>());
    }
    // The copy of old contents is no temporary file to clear away.
    QCOMPARE(calend::temporaryFileOwner(calend::temporaryNameFor("CALENDARIO_SITES.TXT", "old"),
                                        "CALENDARIO_SITES.TXT"),
             std::optional<long>());
    // A save's own name says what the file will hold, and reads back as made.
    const calend::TemporaryIntent made{20, 0x0123456789abcdef, 12};
    // The hash begins with a zero digit on purpose. It has to be written with its full 16 digits,
    // because a name with 15 is refused when read back.
    const std::string name = calend::temporaryNameFor("CALENDARIO_ANOTA.TXT", made);
    QCOMPARE(calend::temporaryFileOwner(name, "CALENDARIO_ANOTA.TXT"),
             std::optional<long>(QCoreApplication::applicationPid()));
    const std::optional<calend::TemporaryIntent> back =
        calend::temporaryFileIntent(name, "CALENDARIO_ANOTA.TXT");
    QVERIFY(back && back->size == 20 && back->contentHash == made.contentHash && back->replacedSize == 12u);
}

void TestTemporaryFiles::owner_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<long>("pid"); // -1: not a temporary file of CALENDARIO_ANOTA.TXT

    QTest::newRow("current form") << "CALENDARIO_ANOTA.TXT.tmp-1234-a0b1c2d3e4f5" << 1234L;
    QTest::newRow("earlier form") << "CALENDARIO_ANOTA.TXT.tmp-77" << 77L;
    QTest::newRow("the data file") << "CALENDARIO_ANOTA.TXT" << -1L;
    QTest::newRow("another data file") << "CALENDARIO_SITES.TXT.tmp-1234-abc" << -1L;
    QTest::newRow("longer data file name") << "CALENDARIO_ANOTA.TXT2.tmp-1234-abc" << -1L;
    QTest::newRow("no process id") << "CALENDARIO_ANOTA.TXT.tmp-" << -1L;
    // The id must be digits up to the next dash or the end of the name. Reading "12a4" as 12 could
    // tie the file to an unrelated process.
    QTest::newRow("letters for a process id") << "CALENDARIO_ANOTA.TXT.tmp-12a4" << -1L;
    QTest::newRow("empty random part") << "CALENDARIO_ANOTA.TXT.tmp-1234-" << -1L;
    QTest::newRow("foreign random part") << "CALENDARIO_ANOTA.TXT.tmp-1234-a.b" << -1L;
    QTest::newRow("copy of old contents") << "CALENDARIO_ANOTA.TXT.old-1234-abc" << -1L;
    QTest::newRow("backup") << "CALENDARIO_ANOTA.TXT.bak" << -1L;
    // The largest signed 32-bit value still fits a long on Windows, where long has 32 bits. The 20
    // digits of the next case fit not even 64 bits and must give no owner, not a wrapped number.
    QTest::newRow("largest process id") << "CALENDARIO_ANOTA.TXT.tmp-2147483647-z" << 2147483647L;
    QTest::newRow("absurd process id") << "CALENDARIO_ANOTA.TXT.tmp-99999999999999999999" << -1L;
    // The size, hash and replaced size that follow the random part must not keep the owner from
    // being found.
    QTest::newRow("with what it holds")
        << "CALENDARIO_ANOTA.TXT.tmp-1234-a0b1c2d3e4f5-20-00000000000000ff-n" << 1234L;
}

void TestTemporaryFiles::owner()
{
    QFETCH(QString, entry);
    QFETCH(long, pid);

    // Translates the table's -1 into an empty optional, which is what temporaryFileOwner returns
    // for a name it does not accept.
    const std::optional<long> expected = pid < 0 ? std::nullopt : std::optional<long>(pid);
    QCOMPARE(calend::temporaryFileOwner(entry.toStdString(), "CALENDARIO_ANOTA.TXT"), expected);
}

// A replacing save's temporary file names what it will hold and the size of the file
// it replaces, for a start after a crash to tell a whole one.
void TestTemporaryFiles::intent_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("intent"); // "<size> <hash> <replaced size or n>", "-": none

    const QString prefix = QStringLiteral("CALENDARIO_ANOTA.TXT.tmp-1234-a0b1c2d3e4f5");
    // After the random part come the size, the hash in 16 hexadecimal digits and the size of the
    // replaced file: 20 bytes that take the place of 12.
    QTest::newRow("a file replaced") << prefix + "-20-0123456789abcdef-12"
                                     << "20 0123456789abcdef 12";
    // The letter n stands for no earlier file, which is different from replacing an empty file of
    // size 0.
    QTest::newRow("no file before") << prefix + "-0-00000000000000ff-n"
                                    << "0 00000000000000ff n";
    QTest::newRow("current form without") << prefix << "-";
    QTest::newRow("earlier form") << "CALENDARIO_ANOTA.TXT.tmp-77"
                                  << "-";
    // Fifteen digits instead of 16. A damaged part makes the whole intent unreadable; nothing is
    // returned with the gaps filled in.
    QTest::newRow("hash cut short") << prefix + "-20-0123456789abcde-12"
                                    << "-";
    QTest::newRow("letters for a size") << prefix + "-2a-0123456789abcdef-12"
                                        << "-";
    QTest::newRow("no replaced size") << prefix + "-20-0123456789abcdef"
                                      << "-";
    // Extra parts are refused too, so a name must match the form to its end.
    QTest::newRow("a part too many") << prefix + "-20-0123456789abcdef-12-3"
                                     << "-";
    QTest::newRow("another data file") << "CALENDARIO_SITES.TXT.tmp-1234-a0b1c2d3e4f5-20-0123456789abcdef-12"
                                       << "-";
}

void TestTemporaryFiles::intent()
{
    QFETCH(QString, entry);
    QFETCH(QString, intent);

    const std::optional<calend::TemporaryIntent> read =
        calend::temporaryFileIntent(entry.toStdString(), "CALENDARIO_ANOTA.TXT");
    // The parts are joined into one string so that a mismatch prints the whole intent at once. The
    // hash is padded because QString::number drops leading zeros: 0xff gives "ff", while the table
    // holds 16 digits.
    QString shown = QStringLiteral("-");
    if (read)
        shown = QString::number(read->size) + ' ' +
                QString::number(read->contentHash, 16).rightJustified(16, '0') + ' ' +
                (read->replacedSize ? QString::number(*read->replacedSize) : QStringLiteral("n"));
    QCOMPARE(shown, intent);
}

void TestTemporaryFiles::processIsRunning()
{
    QVERIFY(calend::processIsRunning(QCoreApplication::applicationPid()));
    // The id of a process that has already ended must not count as running. The cleanup test below
    // relies on this to have files it may remove.
    QVERIFY(!calend::processIsRunning(endedProcessId()));
}

void TestTemporaryFiles::removesOnlyStaleFilesOfTheDataFile()
{
    QTemporaryDir scratch;
    // The data folder is one level down, so that the target of the link made below can lie outside
    // the folder being cleaned.
    const fs::path folder = fs::path(scratch.path().toStdString()) / "CALEND";
    fs::create_directory(folder);
    const std::string ended = std::to_string(endedProcessId());
    const std::string running = std::to_string(QCoreApplication::applicationPid());
    const std::string data = "CALENDARIO_ANOTA.TXT";

    // "keep" is 4 bytes: a temporary that names them is whole, one that names 5 is not.
    const std::string holdingKeep =
        "-" + QString::number(calend::contentHash("keep"), 16).rightJustified(16, '0').toStdString() + "-12";
    // The process has ended in all three cases. The first two names say nothing about their
    // contents, and the third promises 5 bytes where the file holds 4, so none can be taken for a
    // finished save.
    const std::vector<std::string> removed = {data + ".tmp-" + ended + "-0a1b2c3d4e5f",
                                              data + ".tmp-" + ended,
                                              data + ".tmp-" + ended + "-0a1b2c3d4e5f-5" + holdingKeep};
    // Each name differs from a removable one in one respect: the fourth-to-last part gives the
    // true size, the process still runs, the file is an old copy, or it belongs to another data
    // file. The data file itself and its backup must stay as well.
    const std::vector<std::string> kept = {
        data,
        data + ".tmp-" + ended + "-0a1b2c3d4e5f-4" + holdingKeep, // may be the only whole version
        data + ".tmp-" + running + "-0a1b2c3d4e5f",               // a save going on now
        data + ".old-" + ended + "-0a1b2c3d4e5f",                 // may hold the only whole version
        "CALENDARIO_SITES.TXT.tmp-" + ended + "-0a1b2c3d4e5f",
        data + ".bak",
    };
    // The name ending in "-12" gets the 4 bytes its hash was made from, so the size is the one
    // thing wrong with it.
    for (const std::string &name : removed)
        putContents(folder / name, name.ends_with("-12") ? "keep" : "left over");
    for (const std::string &name : kept)
        putContents(folder / name, "keep");
    // A link with a fitting name is not ours to remove, nor is where it leads.
    const fs::path outside = fs::path(scratch.path().toStdString()) / "outside";
    putContents(outside, "elsewhere");
    const fs::path link = folder / (data + ".tmp-" + ended + "-111111");
    // Its name alone would qualify for removal, with an ended process and no stated contents.
    // Being a folder is what has to protect it.
    const fs::path subfolder = folder / (data + ".tmp-" + ended + "-222222");
    std::error_code noLinks;
    // With the error code argument a refusal does not throw. Windows may deny links to ordinary
    // users, and the link check below is then skipped while the rest still runs.
    fs::create_symlink(outside, link, noLinks);
    fs::create_directory(subfolder);

    calend::removeStaleTemporaryFiles(folder, data);

    for (const std::string &name : removed)
        QVERIFY2(!fs::exists(folder / name), name.c_str());
    for (const std::string &name : kept)
        QCOMPARE(contents(folder / name), std::string("keep"));
    // is_symlink looks at the link itself, whereas exists would follow it and report on the
    // target.
    if (!noLinks)
        QVERIFY(fs::is_symlink(link));
    // Checked apart from the link, since removing through it would leave the link in place and
    // destroy the file it leads to.
    QCOMPARE(contents(outside), std::string("elsewhere"));
    QVERIFY(fs::is_directory(subfolder));

    // A folder that is not there: nothing happens.
    calend::removeStaleTemporaryFiles(folder / "missing", data);
}

QTEST_GUILESS_MAIN(TestTemporaryFiles)
#include "test_temporary_files.moc"
