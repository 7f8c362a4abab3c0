// The notes file: a save that would change the line ends keeps the old file first,
// and a failed save tells a full disk as every other file does.
#include "file_helpers.h"
#include "storage/errors.h"
#include "storage/notes_file.h"
#include "storage/stored_file.h"

#include <QTemporaryDir>
#include <QtTest>

using calend::Error;
using calend::FileStage;

// addColumn and QFETCH carry FileStage through Qt's metatype system, so the type is made known
// here, outside any namespace and before the class uses it.
Q_DECLARE_METATYPE(calend::FileStage)

class TestNotesFile : public QObject
{
    Q_OBJECT

private slots:
    void notesWhoseLineEndsChangeAreKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("kept");
        // The rows follow one rule: a backup is due when some CR or LF is not part of a CR LF
        // pair. Text with no line end at all has nothing to change.
        QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n") << false;
        QTest::newRow("one line") << QByteArray("one") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("LF only") << QByteArray("one\ntwo\n") << true;
        QTest::newRow("lone CRs") << QByteArray("one\rtwo\r") << true;
        QTest::newRow("a CR at the very end") << QByteArray("one\r\ntwo\r") << true;
        QTest::newRow("one LF among CR LFs") << QByteArray("one\r\ntwo\nthree\r\n") << true;
        // The order counts: LF before CR is two stray line ends, not a pair.
        QTest::newRow("LF CR") << QByteArray("one\n\rtwo") << true;
    }
    void notesWhoseLineEndsChangeAreKept()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, kept);
        QTemporaryDir dir;
        const std::filesystem::path path = dir.filePath(QStringLiteral("NOTAS.TXT")).toStdString();
        testfiles::putContents(path, bytes.toStdString());
        // The lambda holds path by reference, so path must be declared before file and outlive it.
        calend::StoredFile file([&path] { return std::filesystem::path(path); });
        QVERIFY(file.loadIfPresent(
            [](const std::filesystem::path &source) { return calend::readNotesFile(source).report; }));
        const auto backup = file.save(
            [](const std::filesystem::path &target) { return calend::writeNotesFile(target, "saved"); });
        // On a mismatch QCOMPARE leaves the function, so when kept is true the dereference below
        // has a path to read.
        QCOMPARE(backup.has_value(), kept);
        if (kept)
            QCOMPARE(testfiles::contents(*backup), bytes.toStdString());
    }

    void aFailedSaveTellsWhatWentWrong_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<FileStage>("stage");
        QTest::addColumn<std::string>("message");
        // A full disk gives the same short text at either stage. With another code the stage
        // decides: a failed write gives a general text, while a failed create names the file and
        // adds the code's own text.
        QTest::newRow("disk full while writing")
            << int(calend::kDiskFull) << FileStage::Write << std::string("Disk full");
        QTest::newRow("disk full at the new file")
            << int(calend::kDiskFull) << FileStage::Create << std::string("Disk full");
        QTest::newRow("another write failure")
            << int(calend::kFileAccessDenied) << FileStage::Write << std::string("Stream write error");
        QTest::newRow("no new file") << int(calend::kFileAccessDenied) << FileStage::Create
                                     << std::string(
                                            "Cannot create file \"/x/NOTAS.TXT\". File access denied");
    }
    void aFailedSaveTellsWhatWentWrong()
    {
        QFETCH(int, code);
        QFETCH(FileStage, stage);
        QFETCH(std::string, message);
        // The error is built by hand, so no disk has to fail and the path need not exist.
        const Error told = calend::notesWriteError("/x/NOTAS.TXT", Error(code, stage));
        QCOMPARE(std::string(told.what()), message);
    }
};

QTEST_APPLESS_MAIN(TestNotesFile)
#include "test_notes_file.moc"
