/*
 * Checks how system errors become codes and texts, and what is left on disk after a file is
 * replaced or backed up, above all when that fails. An error number and the stage it came from
 * give a code, and the code gives the text that Error carries. The disk tests each work in a
 * temporary folder of their own, act through replaceFileContents or keepBackup, and then look at
 * the bytes and the number of entries, so a forgotten temporary file shows up. Two of them lower a
 * limit of the whole process, which must be put back before any check can leave the function.
 */
#include "storage/errors.h"
#include "storage/safe_file.h"
#include "test_strings.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <QtTest>
#include <string>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

using calend::FileStage;

// Needed for the stage column of the data table, which passes through Qt's metatype system.
Q_DECLARE_METATYPE(calend::FileStage)

namespace {

// Reads without the code under test, so that an error there cannot hide itself. Binary mode keeps
// line ends as they are. A file that cannot be opened reads as empty.
std::string contents(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts files and folders directly inside the folder; the empty braces stand for the end
// iterator.
int entryCount(const std::filesystem::path &folder)
{
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

} // namespace

class TestSafeFile : public QObject
{
    Q_OBJECT

private slots:
    void errorNumbers_data();
    void errorNumbers();
    void errorTexts_data();
    void errorTexts();
    void systemDescriptionHasNoStop();
    void readsEveryByte();
    void replaceLeavesOnlyTheNewFile();
    void failedWriteKeepsOldFile();
    void failedCreateKeepsOldFile();
    void keepsPermissions();
    void readOnlyFileIsNotReplaced();
    void keepBackup_data();
    void keepBackup();
    void noBackupWithoutFile();
};

void TestSafeFile::errorNumbers_data()
{
    QTest::addColumn<int>("systemError");
    QTest::addColumn<FileStage>("stage");
    QTest::addColumn<int>("code");

#ifdef _WIN32
    // Windows numbers pass through unchanged, apart from the two for a full disk, which both
    // become 101.
    QTest::newRow("file not found") << 2 << FileStage::Open << 2;
    QTest::newRow("path not found") << 3 << FileStage::Create << 3;
    QTest::newRow("access denied") << 5 << FileStage::Create << 5;
    QTest::newRow("sharing violation") << 32 << FileStage::Open << 32;
    QTest::newRow("disk full") << 112 << FileStage::Write << 101;
    QTest::newRow("handle disk full") << 39 << FileStage::Write << 101;
#else
    // ENOENT depends on the stage: on opening, the file itself is missing (2), but on creating it
    // can only be the folder on the way (3).
    QTest::newRow("missing file, reading") << ENOENT << FileStage::Open << 2;
    QTest::newRow("missing folder, creating") << ENOENT << FileStage::Create << 3;
    QTest::newRow("file as folder, creating") << ENOTDIR << FileStage::Create << 3;
    QTest::newRow("permission") << EACCES << FileStage::Create << 5;
    QTest::newRow("not permitted") << EPERM << FileStage::Create << 5;
    QTest::newRow("read-only file system") << EROFS << FileStage::Create << 5;
    QTest::newRow("folder in the file's place") << EISDIR << FileStage::Open << 5;
    QTest::newRow("process file limit") << EMFILE << FileStage::Open << 4;
    QTest::newRow("system file limit") << ENFILE << FileStage::Create << 4;
    QTest::newRow("no space") << ENOSPC << FileStage::Write << 101;
    // Some file systems report lack of space only on closing, so the Close stage has to give 101
    // as well.
    QTest::newRow("quota") << EDQUOT << FileStage::Close << 101;
    // Numbers with no fixed text of their own stay clear of the fixed ones.
    QTest::newRow("file too large") << EFBIG << FileStage::Write << 1000 + EFBIG;
    // EIO is 5, the code for access denied, so 1000 is added and it becomes 1005. In the same way
    // EINTR, 4, becomes 1004 and is not taken for too many open files.
    QTest::newRow("input/output error, not access denied") << EIO << FileStage::Read << 1005;
    QTest::newRow("interrupted, not too many files") << EINTR << FileStage::Open << 1004;
    QTest::newRow("no such device, not a bad name") << ENXIO << FileStage::Open << 1000 + ENXIO;
    QTest::newRow("link loop") << ELOOP << FileStage::Create << 1000 + ELOOP;
#endif
}

void TestSafeFile::errorNumbers()
{
    QFETCH(int, systemError);
    QFETCH(FileStage, stage);
    QFETCH(int, code);

    QCOMPARE(calend::ioCodeFromSystemError(systemError, stage), code);
}

void TestSafeFile::errorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<std::string>("text");

    QTest::newRow("2") << 2 << std::string("File not found");
    QTest::newRow("3") << 3 << std::string("Invalid filename");
    QTest::newRow("4") << 4 << std::string("Too many open files");
    QTest::newRow("5") << 5 << std::string("File access denied");
    QTest::newRow("100") << 100 << std::string("Read beyond end of file");
    QTest::newRow("101") << 101 << std::string("Disk full");
    QTest::newRow("106") << 106 << std::string("Invalid numeric input");
    // A code below 1000 without a text of its own is shown as the bare number.
    QTest::newRow("other") << 32 << std::string("I/O error 32");
#ifdef __linux__
    // Above 1000 the system's own text follows: 1005 - 1000 = 5, which is EIO. The wording belongs
    // to the C library, hence the check on Linux only.
    QTest::newRow("errno with its text") << 1005 << std::string("I/O error 1005: Input/output error");
    QTest::newRow("errno 4") << 1004 << std::string("I/O error 1004: Interrupted system call");
#endif
}

void TestSafeFile::errorTexts()
{
    QFETCH(int, code);
    QFETCH(std::string, text);

    QCOMPARE(calend::ioErrorText(code), text);
    QCOMPARE(std::string(calend::Error(code, FileStage::Read).what()), text);
}

void TestSafeFile::systemDescriptionHasNoStop()
{
    // The error box adds the full stop itself.
    const std::string text = calend::systemErrorDescription(ENOENT);
    // This check must come first, as back() on an empty string is undefined.
    QVERIFY(!text.empty());
    QVERIFY(text.back() != '.' && text.back() != ' ' && text.back() != '\n' && text.back() != '\r');
}

void TestSafeFile::readsEveryByte()
{
    QTemporaryDir folder;
    const std::filesystem::path file = folder.filePath("bytes").toStdString();
    // The length is given because the text holds a zero byte; without it the string would end
    // after "a". The other bytes are ones that a text mode read or write could change or stop at.
    const std::string bytes("a\0b\x1A\r\n\xA6\xFF", 8);
    calend::replaceFileContents(file, bytes);
    QCOMPARE(calend::readFileBytes(file), bytes);
    // Empty contents are a valid replacement: they leave an empty file and raise no error.
    calend::replaceFileContents(file, {});
    QCOMPARE(calend::readFileBytes(file), std::string());
}

void TestSafeFile::replaceLeavesOnlyTheNewFile()
{
    QTemporaryDir folder;
    const std::filesystem::path file = folder.filePath("CALENDARIO_SITES.TXT").toStdString();
    // The old text is the longer one, so writing over it without cutting it off would leave a
    // tail. The unnamed stream closes at the end of the statement, before the file is replaced.
    std::ofstream(file, std::ios::binary) << "old contents, longer than the new";
    calend::replaceFileContents(file, "new");
    QCOMPARE(contents(file), std::string("new"));
    QCOMPARE(entryCount(folder.path().toStdString()), 1);
}

void TestSafeFile::failedWriteKeepsOldFile()
{
#ifdef _WIN32
    QSKIP("needs a file size limit");
#else
    QTemporaryDir folder;
    const std::filesystem::path file = folder.filePath("CALENDARIO_ANOTA.TXT").toStdString();
    std::ofstream(file, std::ios::binary) << "saved";

    // A file size limit makes the disk take part of the bytes, then refuse the rest.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered, as a process without privileges may raise it again up to the
    // hard limit. Of the 1000 bytes written below, at most 100 fit.
    small.rlim_cur = 100;
    // By default SIGXFSZ ends the process. When it is ignored, the write fails with EFBIG instead
    // and the error can be seen.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Undone before any check, as a failed check leaves the function at once.
    const auto restore = [&] {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    };
    setrlimit(RLIMIT_FSIZE, &small);
    try {
        calend::replaceFileContents(file, std::string(1000, 'x'));
        restore();
        QFAIL("no error");
    } catch (const calend::Error &error) {
        restore();
        QCOMPARE(error.stage(), FileStage::Write);
        // systemError() gives the number as the system reported it, not the code with 1000 added.
        QCOMPARE(error.systemError(), EFBIG);
    }
    QCOMPARE(contents(file), std::string("saved"));
    // One entry means that the half-written new file was removed as well.
    QCOMPARE(entryCount(folder.path().toStdString()), 1);
#endif
}

void TestSafeFile::failedCreateKeepsOldFile()
{
#ifdef _WIN32
    QSKIP("needs a descriptor limit");
#else
    QTemporaryDir folder;
    const std::filesystem::path file = folder.filePath("CALENDARIO_EXEC.TXT").toStdString();
    std::ofstream(file, std::ios::binary) << "saved";
    // No descriptor left for the new file: creating it fails whatever its name.
    const int lowestFree = ::dup(0);
    ::close(lowestFree);
    rlimit saved{};
    getrlimit(RLIMIT_NOFILE, &saved);
    rlimit none = saved;
    // The limit is one above the highest descriptor allowed, and dup has just told the lowest free
    // one. With 0 to 4 open it returns 5, and a limit of 5 then refuses the next open, while those
    // already open keep working.
    none.rlim_cur = static_cast<rlim_t>(lowestFree);
    setrlimit(RLIMIT_NOFILE, &none);
    try {
        calend::replaceFileContents(file, "new");
        // Put back before QFAIL reports and returns, or the rest of the run could open no files.
        setrlimit(RLIMIT_NOFILE, &saved);
        QFAIL("no error");
    } catch (const calend::Error &error) {
        setrlimit(RLIMIT_NOFILE, &saved);
        QCOMPARE(error.stage(), FileStage::Create);
        QCOMPARE(std::string(error.what()), std::string("Too many open files"));
    }
    QCOMPARE(contents(file), std::string("saved"));
    QCOMPARE(entryCount(folder.path().toStdString()), 1);
#endif
}

void TestSafeFile::keepsPermissions()
{
#ifdef _WIN32
    QSKIP("POSIX permissions");
#else
    QTemporaryDir folder;
    const std::filesystem::path file = folder.filePath("private").toStdString();
    std::ofstream(file, std::ios::binary) << "old";
    namespace fs = std::filesystem;
    // A newly created file would normally take its mode from the umask and be readable by others,
    // so this narrower mode shows whether the old one was carried over.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    calend::replaceFileContents(file, "new");
    QCOMPARE(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
#endif
}

void TestSafeFile::readOnlyFileIsNotReplaced()
{
#ifdef _WIN32
    QSKIP("POSIX permissions");
#else
    QTemporaryDir folder;
    const std::filesystem::path file = folder.filePath("CALENDARIO_NOTAS.TXT").toStdString();
    std::ofstream(file, std::ios::binary) << "old";
    namespace fs = std::filesystem;
    // On POSIX a rename onto a file needs write permission for the folder, not for the file. A
    // replacement relying on that alone would succeed, so the refusal expected here has to look at
    // the file's own mode.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    try {
        calend::replaceFileContents(file, "new");
        QFAIL("no error");
    } catch (const calend::Error &error) {
        QCOMPARE(error.stage(), FileStage::Create);
        QCOMPARE(std::string(error.what()), std::string("File access denied"));
    }
    QCOMPARE(contents(file), std::string("old"));
    QCOMPARE(entryCount(folder.path().toStdString()), 1);
#endif
}

void TestSafeFile::keepBackup_data()
{
    // Backups there before, as name -> contents ("*" stands for the file's own bytes),
    // and the name the new backup must have.
    QTest::addColumn<QStringList>("earlier");
    QTest::addColumn<QString>("expected");

    QTest::newRow("first backup") << QStringList() << ".bak";
    QTest::newRow("an earlier backup stays")
        << QStringList{".bak=an earlier backup, longer than this one"} << ".1.bak";
    QTest::newRow("the next free number")
        << QStringList{".bak=first", ".1.bak=second", ".2.bak=third"} << ".3.bak";
    // The match is looked for among the numbered backups too: .bak differs, .1.bak already has the
    // bytes, so .1.bak is the answer and no .2.bak appears.
    QTest::newRow("the same bytes are not kept twice") << QStringList{".bak=first", ".1.bak=*"} << ".1.bak";
    // A trailing slash makes the loop in keepBackup create a folder. Its name counts as taken,
    // though it holds no backup.
    QTest::newRow("a folder holds a name") << QStringList{".bak/"} << ".1.bak";
}

void TestSafeFile::keepBackup()
{
    QFETCH(QStringList, earlier);
    QFETCH(QString, expected);

    QTemporaryDir folder;
    const std::filesystem::path file = folder.filePath("CALENDARIO_SITES.TXT").toStdString();
    // The 21 bytes include the zero written at the end, so a copy that stopped at a zero byte
    // would come out short.
    const std::string bytes("unreadable \xA6 table\r\n\0", 21);
    std::ofstream(file, std::ios::binary) << bytes;
    std::map<std::filesystem::path, std::string> kept;
    for (const QString &entry : earlier) {
        // The += operator on a path adds text without a separator, so ".bak" gives
        // CALENDARIO_SITES.TXT.bak beside the file.
        std::filesystem::path backup = file;
        if (entry.endsWith(QLatin1Char('/'))) {
            backup += entry.chopped(1).toStdString();
            std::filesystem::create_directory(backup);
            continue;
        }
        backup += entry.section(QLatin1Char('='), 0, 0).toStdString();
        // Takes everything after the first '=', so the contents may contain that sign themselves.
        const QString text = entry.section(QLatin1Char('='), 1);
        kept[backup] = text == QLatin1String("*") ? bytes : text.toStdString();
        std::ofstream(backup, std::ios::binary) << kept[backup];
    }
    namespace fs = std::filesystem;
#ifndef _WIN32
    // Set before the backup is made, as the mode of the copy is compared with it at the end.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
#endif

    std::filesystem::path backup = file;
    backup += expected.toStdString();
    const std::optional<std::filesystem::path> used = calend::keepBackup(file);
    QVERIFY(used);
    QCOMPARE(used->string(), backup.string());
    QCOMPARE(contents(backup), bytes);
    QCOMPARE(contents(file), bytes);
    for (const auto &[path, text] : kept)
        QCOMPARE(contents(path), text);
    // The file, the earlier entries, and one more unless an old backup was used again. The first
    // backup gives 1 + 0 + 1 = 2, and the row with the same bytes gives 1 + 2 + 0 = 3.
    QCOMPARE(entryCount(folder.path().toStdString()), 1 + earlier.size() + (kept.count(backup) ? 0 : 1));
#ifndef _WIN32
    // A private file does not get a readable copy.
    if (!kept.count(backup))
        QCOMPARE(fs::status(backup).permissions(), fs::perms::owner_read | fs::perms::owner_write);
#endif
}

void TestSafeFile::noBackupWithoutFile()
{
    QTemporaryDir folder;
    // A missing file is no error: the call returns without throwing and creates nothing.
    calend::keepBackup(folder.filePath("CALENDARIO_SITES.TXT").toStdString());
    // A folder in the file's place gets no backup either, so it remains the one entry counted
    // below.
    std::filesystem::create_directory(folder.filePath("CALENDARIO_EXEC.TXT").toStdString());
    calend::keepBackup(folder.filePath("CALENDARIO_EXEC.TXT").toStdString());
    QCOMPARE(entryCount(folder.path().toStdString()), 1);
}

QTEST_GUILESS_MAIN(TestSafeFile)
#include "test_safe_file.moc"
