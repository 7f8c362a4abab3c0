// Only regular files are read or saved: a folder, FIFO or device in a data file's
// place fails at once, without waiting on a FIFO or reading a device without end.
#include "file_helpers.h"
#include "storage/errors.h"
#include "storage/safe_file.h"
#include "test_strings.h"

#include <filesystem>
#include <QtTest>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace testfiles;

namespace {

// The kinds that begin with Link name what the link points to. The test rows choose a kind, and
// make turns it into a real entry on the disk.
enum class Kind
{
    Regular,
    Missing,
    Folder,
    Fifo,
    LinkToRegular,
    LinkToFolder,
    LinkToDevZero,
    LinkToDevNull,
    DanglingLink,
};

// Makes a thing of the given kind at `place`, in a folder of the test's own.
void make(Kind kind, const fs::path &place)
{
    // Targets for two of the links. They lie beside `place`, so they count as entries of the
    // folder too.
    const fs::path regular = place.parent_path() / "regular";
    const fs::path folder = place.parent_path() / "folder";
    switch (kind) {
    case Kind::Regular:
        putContents(place, "data");
        break;
    case Kind::Missing:
        break;
    case Kind::Folder:
        fs::create_directory(place);
        break;
    case Kind::Fifo:
        // QCOMPARE leaves the function with a plain return when it fails, so this function has to
        // return void.
        QCOMPARE(::mkfifo(place.c_str(), 0600), 0);
        break;
    case Kind::LinkToRegular:
        putContents(regular, "data");
        fs::create_symlink(regular, place);
        break;
    case Kind::LinkToFolder:
        fs::create_directory(folder);
        fs::create_symlink(folder, place);
        break;
    case Kind::LinkToDevZero:
        // This device never comes to an end, so code that reads until the end would hang or run
        // out of memory instead of failing the test.
        fs::create_symlink("/dev/zero", place);
        break;
    case Kind::LinkToDevNull:
        // This one is at its end at once. Without a check of the type it would pass for an empty
        // file.
        fs::create_symlink("/dev/null", place);
        break;
    case Kind::DanglingLink:
        // Nothing makes a file of that name, so the link leads nowhere.
        fs::create_symlink(place.parent_path() / "nothing", place);
        break;
    }
}

} // namespace

// Lets Qt Test carry a Kind in a data column. It stands outside the unnamed namespace because the
// macro specializes a Qt template and has to be used at global scope.
Q_DECLARE_METATYPE(Kind)

class TestSpecialFiles : public QObject
{
    Q_OBJECT

private slots:
    void isRegularFile_data();
    void isRegularFile();
    void readRefusesAllButRegularFiles_data();
    void readRefusesAllButRegularFiles();
    void saveRefusesAllButRegularFiles_data();
    void saveRefusesAllButRegularFiles();
};

void TestSpecialFiles::isRegularFile_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("regular");

    QTest::newRow("regular file") << Kind::Regular << true;
    QTest::newRow("nothing") << Kind::Missing << false;
    QTest::newRow("folder") << Kind::Folder << false;
    QTest::newRow("fifo") << Kind::Fifo << false;
    // A link is judged by what it points to, so a link to a regular file is one itself, while
    // links to a folder, to a device or to nothing aren't.
    QTest::newRow("link to a regular file") << Kind::LinkToRegular << true;
    QTest::newRow("link to a folder") << Kind::LinkToFolder << false;
    QTest::newRow("link to a device") << Kind::LinkToDevNull << false;
    QTest::newRow("dangling link") << Kind::DanglingLink << false;
}

void TestSpecialFiles::isRegularFile()
{
    QFETCH(Kind, kind);
    QFETCH(bool, regular);

    QTemporaryDir folder;
    const fs::path place = folder.filePath("CALENDARIO_ANOTA.TXT").toStdString();
    make(kind, place);
    QCOMPARE(calend::isRegularFile(place), regular);
}

void TestSpecialFiles::readRefusesAllButRegularFiles_data()
{
    QTest::addColumn<Kind>("kind");

    QTest::newRow("folder") << Kind::Folder;
    // Opening a FIFO for reading normally waits until someone opens it for writing. No one does
    // here, so a plain open would block the test.
    QTest::newRow("fifo without a writer") << Kind::Fifo;
    QTest::newRow("link to a folder") << Kind::LinkToFolder;
    QTest::newRow("link to an endless device") << Kind::LinkToDevZero;
    QTest::newRow("link to an empty device") << Kind::LinkToDevNull;
}

void TestSpecialFiles::readRefusesAllButRegularFiles()
{
    QFETCH(Kind, kind);

    QTemporaryDir folder;
    const fs::path place = folder.filePath("CALENDARIO_ANOTA.TXT").toStdString();
    make(kind, place);
    // Both ways of reading are tried on the same entry and have to fail with the same code and
    // message.
    for (const bool stamped : {false, true}) {
        try {
            if (stamped)
                calend::readStampedFile(place);
            else
                calend::readFileBytes(place);
            // Reached when the read came back without an error, which is a failure for each of
            // these kinds.
            QFAIL("no error");
        } catch (const calend::Error &error) {
            QCOMPARE(error.code(), calend::kFileAccessDenied);
            QCOMPARE(std::string(error.what()), std::string("File access denied"));
        }
    }
}

void TestSpecialFiles::saveRefusesAllButRegularFiles_data()
{
    QTest::addColumn<Kind>("kind");

    QTest::newRow("folder") << Kind::Folder;
    QTest::newRow("fifo without a reader") << Kind::Fifo;
    QTest::newRow("link to a folder") << Kind::LinkToFolder;
    QTest::newRow("link to a device") << Kind::LinkToDevNull;
}

void TestSpecialFiles::saveRefusesAllButRegularFiles()
{
    QFETCH(Kind, kind);

    QTemporaryDir folder;
    const fs::path place = folder.filePath("CALENDARIO_ANOTA.TXT").toStdString();
    make(kind, place);
    // Looks at the link itself, not at its target, so a link that was replaced by a regular file
    // would be noticed.
    const fs::file_type before = fs::symlink_status(place).type();
    // Counted after make, because a link may have brought its target into the folder. A temporary
    // file left by the refused save would raise the number.
    const int entries = entryCount(folder.path().toStdString());
    // The handler's checks run only if something is thrown. This flag catches a save that went
    // through.
    bool refused = false;
    try {
        calend::replaceFileContents(place, "new");
    } catch (const calend::Error &error) {
        refused = true;
        // The refusal has to come at the stage where the new file would be created, before
        // contents are written.
        QCOMPARE(error.stage(), calend::FileStage::Create);
        QCOMPARE(std::string(error.what()), std::string("File access denied"));
    }
    QVERIFY(refused);
    // Still the same thing, and nothing left beside it.
    QCOMPARE(fs::symlink_status(place).type(), before);
    QCOMPARE(entryCount(folder.path().toStdString()), entries);
}

QTEST_GUILESS_MAIN(TestSpecialFiles)
#include "test_special_files.moc"
