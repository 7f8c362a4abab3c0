// Stamps tell whether a data file has changed on disk since a page loaded or saved it.
#include "file_helpers.h"
#include "storage/file_stamp.h"
#include "storage/safe_file.h"
#include "test_strings.h"

#include <chrono>
#include <filesystem>
#include <QtTest>
#include <string>

namespace fs = std::filesystem;
using namespace testfiles;

namespace {

// What happens to the file between taking its stamp and asking whether it changed. Each value is
// carried out by apply and has one row in changedSince_data.
enum class Change
{
    None,
    TouchedOnly,
    SameBytesWritten,
    OtherBytesSameSize,
    OtherBytesSameSizeAndTime,
    Longer,
    Removed,
    FolderInItsPlace,
};

// Sets the modification time of `file` one minute away from what it is.
void moveTime(const fs::path &file)
{
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::minutes(1));
}

// The file must exist on entry, since its time is read first. That has to precede the switch:
// writing the file gives it a new time, and two cases put the old one back.
void apply(Change change, const fs::path &file)
{
    const fs::file_time_type time = fs::last_write_time(file);
    switch (change) {
    case Change::None:
        break;
    case Change::TouchedOnly:
        moveTime(file);
        break;
    case Change::SameBytesWritten:
        // These bytes must stay equal to the ones changedSince writes at the start. The moved time
        // means that time and size alone cannot settle the answer; the contents have to.
        putContents(file, "1\r\n1\r\nsaved\xA6\r\n");
        moveTime(file);
        break;
    case Change::OtherBytesSameSize:
        // Capitals keep the length the same, so with the time moved only the content hash shows
        // the difference.
        putContents(file, "1\r\n1\r\nSAVED\xA6\r\n");
        moveTime(file);
        break;
    case Change::OtherBytesSameSizeAndTime:
        // Time and size alone cannot tell; taken as unchanged without reading.
        putContents(file, "1\r\n1\r\nSAVED\xA6\r\n");
        fs::last_write_time(file, time);
        break;
    case Change::Longer:
        putContents(file, "1\r\n1\r\nsaved again\xA6\r\n");
        // The old time is put back so that the size, six bytes more, is the only quick sign of a
        // change.
        fs::last_write_time(file, time);
        break;
    case Change::Removed:
        fs::remove(file);
        break;
    case Change::FolderInItsPlace:
        fs::remove(file);
        // The path exists again but is no regular file, so it has no stamp to compare.
        fs::create_directory(file);
        break;
    }
}

} // namespace

// Lets QTest::addColumn and QFETCH carry a Change. The macro specialises a Qt template, so it has
// to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Change)

class TestFileStamp : public QObject
{
    Q_OBJECT

private slots:
    void contentHash_data();
    void contentHash();
    void noStampWithoutRegularFile();
    void readAndSaveGiveTheStampOfTheFile();
    void changedSince_data();
    void changedSince();
};

void TestFileStamp::contentHash_data()
{
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<std::string>("other");

    // Versions of a file that differ a little must not hash alike.
    const std::string line = "Agenda\xA6"
                             "agenda.xls\xA6\r\n";
    // Only the first byte of the second copy differs, A against B, in the middle of the data.
    QTest::newRow("one byte changed") << line + line << line + "B" + line.substr(1);
    QTest::newRow("last byte changed") << line + "x" << line + "y";
    // The same two eight-byte halves in the other order: a hash that merely added or XORed
    // eight-byte words would give the same result for both.
    QTest::newRow("words swapped") << std::string("ABCDEFGH12345678") << std::string("12345678ABCDEFGH");
    QTest::newRow("a trailing zero byte") << line << line + std::string(1, '\0');
    // Zero bytes must count even with nothing else there, so the hash cannot rest on the sum of
    // the bytes alone. The count constructor is needed because a plain literal would end at its
    // first zero.
    QTest::newRow("eight zero bytes") << std::string() << std::string(8, '\0');
}

void TestFileStamp::contentHash()
{
    QFETCH(std::string, bytes);
    QFETCH(std::string, other);

    QVERIFY(calend::contentHash(bytes) != calend::contentHash(other));
    // Hashes a copy held elsewhere in memory: the result depends on the bytes, not on where they
    // are.
    QCOMPARE(calend::contentHash(bytes), calend::contentHash(std::string(bytes)));
}

void TestFileStamp::noStampWithoutRegularFile()
{
    QTemporaryDir folder;
    QCOMPARE(calend::stampOf(folder.filePath("missing").toStdString()), std::optional<calend::FileStamp>());
    // A folder gives no stamp either, though the path exists.
    QCOMPARE(calend::stampOf(folder.path().toStdString()), std::optional<calend::FileStamp>());
}

void TestFileStamp::readAndSaveGiveTheStampOfTheFile()
{
    QTemporaryDir folder;
    const fs::path file = folder.filePath("CALENDARIO_SITES.TXT").toStdString();
    const std::string bytes = "1\r\n1\r\nx\xA6\r\n";

    const calend::FileStamp saved = calend::replaceFileContents(file, bytes);
    // QCOMPARE wants both sides of one type, hence the cast to quint64.
    QCOMPARE(saved.size, quint64(bytes.size()));
    QCOMPARE(saved.contentHash, calend::contentHash(bytes));
    // The stamp handed back by the save equals one taken from the disk afterwards, so a caller can
    // keep it without reading the file again.
    QCOMPARE(calend::stampOf(file), std::optional<calend::FileStamp>(saved));

    const calend::StampedBytes read = calend::readStampedFile(file);
    QCOMPARE(read.bytes.view(), std::string_view(bytes));
    QCOMPARE(read.stamp, saved);
    QVERIFY(!calend::fileChangedSince(file, saved));
}

void TestFileStamp::changedSince_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("changed");

    QTest::newRow("untouched") << Change::None << false;
    // A new time alone is no change: size and hash still agree with the stamp.
    QTest::newRow("only its time") << Change::TouchedOnly << false;
    QTest::newRow("the same bytes again") << Change::SameBytesWritten << false;
    QTest::newRow("other bytes, same size") << Change::OtherBytesSameSize << true;
    QTest::newRow("other bytes, same size and time") << Change::OtherBytesSameSizeAndTime << false;
    QTest::newRow("longer, same time") << Change::Longer << true;
    QTest::newRow("removed") << Change::Removed << true;
    QTest::newRow("a folder in its place") << Change::FolderInItsPlace << true;
}

void TestFileStamp::changedSince()
{
    QFETCH(Change, change);
    QFETCH(bool, changed);

    QTemporaryDir folder;
    const fs::path file = folder.filePath("CALENDARIO_SITES.TXT").toStdString();
    putContents(file, "1\r\n1\r\nsaved\xA6\r\n");
    // A time in whole seconds, which std::filesystem puts back exactly on every platform
    // (MinGW's sets seconds alone, and would move a finer time).
    fs::last_write_time(file, std::chrono::floor<std::chrono::seconds>(fs::last_write_time(file)));
    // Taken after the time is rounded and before apply runs. Any other order would compare against
    // a time the file no longer has, or miss the change altogether.
    const calend::FileStamp loaded = calend::readStampedFile(file).stamp;
    apply(change, file);
    QCOMPARE(calend::fileChangedSince(file, loaded), changed);
}

QTEST_GUILESS_MAIN(TestFileStamp)
#include "test_file_stamp.moc"
