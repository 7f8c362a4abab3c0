// A save keeps what the file is beyond its bytes: the links that lead to it, its
// owner, mode, ACL and extended attributes; and where no new file can take its
// place, it is written in place with the old contents kept until the end.
#include "file_helpers.h"
#include "storage/errors.h"
#include "storage/safe_file.h"
#include "test_strings.h"
#include "tests/support/read_only.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <QtTest>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace testfiles;

namespace {

// lstat does not follow links, so a symbolic link would be described itself, not its target. The
// callers pass plain files.
struct stat statOf(const fs::path &file)
{
    struct stat info
    {};
    ::lstat(file.c_str(), &info);
    return info;
}

// Runs `save` with a file size limit of 100 bytes: the disk then takes part of a
// longer write and refuses the rest (EFBIG). Returns the error it threw.
template <typename Save> std::optional<calend::Error> withSmallSizeLimit(Save save)
{
    // Kept to be put back afterwards. Just the soft limit is lowered, since a process without
    // privileges could not raise its hard limit again.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 100;
    // SIGXFSZ ends the process by default. Ignored, it lets the write fail with EFBIG, which the
    // save can then report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // The limit is on the size a file may reach, not on the sum of all writes: 50 bytes pass,
    // while of 1000 the first 100 are taken. It holds for the whole process, so it is in force
    // just while `save` runs.
    setrlimit(RLIMIT_FSIZE, &small);
    std::optional<calend::Error> thrown;
    try {
        save();
    } catch (const calend::Error &error) {
        thrown = error;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    return thrown;
}

// An access ACL in the kernel's own form: the owner rw, user `reader` r, group r,
// mask r, others nothing.
std::string aclGrantingReadTo(std::uint32_t reader)
{
    // Two 16-bit fields and a 32-bit one fill 8 bytes without padding, so an entry can be appended
    // as raw memory.
    struct Entry
    {
        std::uint16_t tag;
        std::uint16_t permissions;
        std::uint32_t id;
    };
    // Fills the id field of the entries that name no particular user.
    constexpr std::uint32_t kNoId = 0xFFFFFFFF;
    // The entries follow the order given above; 6 is read and write, 4 read, 0 nothing. Seen as a
    // mode this is 0640, the one keepsExtendedAttributes sets beforehand.
    const std::vector<Entry> entries = {
        {0x01, 6, kNoId}, {0x02, 4, reader}, {0x04, 4, kNoId}, {0x10, 4, kNoId}, {0x20, 0, kNoId}};
    // Four bytes for the version, then five entries of 8 bytes: 44 in all.
    std::string acl(4, '\0');
    const std::uint32_t version = 2;
    std::memcpy(acl.data(), &version, 4);
    for (const Entry &entry : entries)
        acl.append(reinterpret_cast<const char *>(&entry), sizeof entry);
    return acl;
}

// Gives nothing when the call fails, be it for a missing attribute or a value over 4096 bytes.
// Zero bytes inside a value survive, because the length comes from getxattr.
std::optional<std::string> attribute(const fs::path &file, const char *name)
{
    std::string value(4096, '\0');
    const ssize_t size = ::getxattr(file.c_str(), name, value.data(), value.size());
    if (size < 0)
        return std::nullopt;
    value.resize(static_cast<std::size_t>(size));
    return value;
}

} // namespace

// Each test sets up a file with something a plain replacement would lose, saves through
// replaceFileContents and looks at the file again. Counting the folder's entries afterwards shows
// that no temporary file or copy was left. Tests that need root, a closable folder or attribute
// support skip themselves where they cannot have it.
class TestLinksAndMetadata : public QObject
{
    Q_OBJECT

private slots:
    // A save in place keeps its copy in the user's own folder: the tests' own.
    void initTestCase() { ::setenv("XDG_STATE_HOME", state_.path().toLocal8Bit().constData(), 1); }
    void saveThroughSymbolicLink_data();
    void saveThroughSymbolicLink();
    void hardLinksStayOneFile();
    void failedSaveOfHardLinkedFileRestoresIt();
    void keepsOwnerAndGroup();
    void ownerOtherThanTheSaverIsKept();
    void keepsExtendedAttributes_data();
    void keepsExtendedAttributes();
    void savesInFolderClosedToNewFiles_data();
    void savesInFolderClosedToNewFiles();

private:
    // Lives as long as the test object, since every save of these tests may need the folder.
    QTemporaryDir state_;
};

void TestLinksAndMetadata::saveThroughSymbolicLink_data()
{
    // A leading "@/" stands for the test folder, whose path is not known until the test runs.
    QTest::addColumn<QString>("linkText");       // what the link says, relative to the test folder
    QTest::addColumn<QString>("targetInFolder"); // where the data file is, in the test folder

    QTest::newRow("relative link") << "data/CALENDARIO_SITES.TXT"
                                   << "data/CALENDARIO_SITES.TXT";
    QTest::newRow("absolute link") << "@/data/CALENDARIO_SITES.TXT"
                                   << "data/CALENDARIO_SITES.TXT";
    QTest::newRow("link to a link") << "second-link"
                                    << "data/CALENDARIO_SITES.TXT";
}

void TestLinksAndMetadata::saveThroughSymbolicLink()
{
    QFETCH(QString, linkText);
    QFETCH(QString, targetInFolder);

    QTemporaryDir folder;
    const fs::path root = folder.path().toStdString();
    fs::create_directory(root / "data");
    const fs::path target = root / targetInFolder.toStdString();
    putContents(target, "old contents");
    // Made just for the row that needs it: the link under test then leads to this one, and this
    // one to the data file.
    if (linkText == QLatin1String("second-link"))
        fs::create_symlink("data/CALENDARIO_SITES.TXT", root / "second-link");
    const fs::path link = root / "CALENDARIO_SITES.TXT";
    // mid(2) drops both "@" and "/": "@/data/X" becomes root / "data/X". With the slash left on,
    // the right side would be an absolute path and replace `root` altogether.
    fs::create_symlink(linkText.startsWith(QLatin1Char('@')) ? root / linkText.mid(2).toStdString()
                                                             : fs::path(linkText.toStdString()),
                       link);
    // Counted after the links are made: 2 entries, or 3 with the second link.
    const int entriesAtRoot = entryCount(root);

    // The stamp returned must be that of the file reached through the link, or a later comparison
    // would see a change that nobody made.
    const calend::FileStamp stamp = calend::replaceFileContents(link, "new");
    // A rename onto the link's own path would have put a plain file here and left the target with
    // its old contents.
    QVERIFY(fs::is_symlink(link));
    QCOMPARE(contents(target), std::string("new"));
    QCOMPARE(calend::readFileBytes(link), std::string("new"));
    QCOMPARE(calend::stampOf(link), std::optional<calend::FileStamp>(stamp));
    // Nothing may be left beside the link, and the next check says the same for the target's
    // folder.
    QCOMPARE(entryCount(root), entriesAtRoot);
    QCOMPARE(entryCount(root / "data"), 1);
}

void TestLinksAndMetadata::hardLinksStayOneFile()
{
    QTemporaryDir folder;
    const fs::path file = folder.filePath("CALENDARIO_EXEC.TXT").toStdString();
    const fs::path other = folder.filePath("copy-of-exec").toStdString();
    // Longer than the new contents on purpose: a write in place that did not shorten the file
    // would leave the old tail after "new".
    putContents(file, "old contents, longer than the new");
    fs::create_hard_link(file, other);
    // Taken before the save; the same number afterwards proves that the file was written in place
    // and not replaced.
    const ino_t inode = statOf(file).st_ino;

    calend::replaceFileContents(file, "new");
    QCOMPARE(contents(file), std::string("new"));
    QCOMPARE(contents(other), std::string("new"));
    QCOMPARE(statOf(file).st_ino, inode);
    QCOMPARE(statOf(file).st_nlink, nlink_t(2));
    QCOMPARE(entryCount(folder.path().toStdString()), 2); // no copy of the old contents left
}

void TestLinksAndMetadata::failedSaveOfHardLinkedFileRestoresIt()
{
    QTemporaryDir folder;
    const fs::path file = folder.filePath("CALENDARIO_EXEC.TXT").toStdString();
    const fs::path other = folder.filePath("copy-of-exec").toStdString();
    putContents(file, "saved");
    fs::create_hard_link(file, other);

    // The 1000 bytes run into the limit of 100. The limit still holds while the old contents are
    // put back, but these are 5 bytes and fit.
    const std::optional<calend::Error> error =
        withSmallSizeLimit([&] { calend::replaceFileContents(file, std::string(1000, 'x')); });
    QVERIFY(error.has_value());
    // The error must name the write as the failed step and carry the system's own code, even
    // though the old contents were restored after it.
    QCOMPARE(error->stage(), calend::FileStage::Write);
    QCOMPARE(error->systemError(), EFBIG);
    QCOMPARE(contents(file), std::string("saved"));
    // Both names lead to one inode, so a failed restore would damage both.
    QCOMPARE(contents(other), std::string("saved"));
    QCOMPARE(entryCount(folder.path().toStdString()), 2);
}

void TestLinksAndMetadata::keepsOwnerAndGroup()
{
    // The test gives the file away with chown, which an ordinary account may not do.
    if (::geteuid() != 0)
        QSKIP("giving a file to another owner needs root");
    QTemporaryDir folder;
    const fs::path file = folder.filePath("CALENDARIO_ANOTA.TXT").toStdString();
    putContents(file, "old");
    QCOMPARE(::chown(file.c_str(), 65534, 65534), 0);
    QCOMPARE(::chmod(file.c_str(), 0640), 0);

    // Root saves a file of account 65534; a new file would belong to root unless it were handed
    // over.
    calend::replaceFileContents(file, "new");
    const struct stat info = statOf(file);
    QCOMPARE(info.st_uid, uid_t(65534));
    QCOMPARE(info.st_gid, gid_t(65534));
    // The mask drops the file type bits, leaving the permissions and the set-id and sticky bits.
    QCOMPARE(info.st_mode & 07777, mode_t(0640));
    QCOMPARE(contents(file), std::string("new"));
}

// Another account saves a file it may write but does not own, in a folder open to
// all: a new file would be the saver's, so the file is written in place instead.
void TestLinksAndMetadata::ownerOtherThanTheSaverIsKept()
{
    if (::geteuid() != 0)
        QSKIP("saving as another account needs root");
    QTemporaryDir scratch;
    // QTemporaryDir makes its folder for its owner alone; the other account must be able to pass
    // through it.
    QCOMPARE(::chmod(scratch.path().toLocal8Bit().constData(), 0755), 0);
    const fs::path folder = fs::path(scratch.path().toStdString()) / "shared";
    fs::create_directory(folder);
    // Set by chmod because the umask cuts the mode of a folder at creation. Being open to all, the
    // folder would take a new file, so what calls for writing in place is the owner.
    QCOMPARE(::chmod(folder.c_str(), 0777), 0);
    const fs::path file = folder / "CALENDARIO_EXEC.TXT";
    putContents(file, "saved by root");
    QCOMPARE(::chmod(file.c_str(), 0666), 0);

    const pid_t child = ::fork();
    // Giving up root cannot be undone, so a child does it and the parent stays root for the checks
    // and the remaining tests.
    if (child == 0) {
        // The exit code tells the failures apart: 1 when the account could not be changed, 2 when
        // the save threw, 0 when it went through.
        int status = 1;
        // The group goes first: after setuid the process is no longer root and could not change
        // its group.
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
            try {
                calend::replaceFileContents(file, "saved by nobody");
                status = 0;
            } catch (...) {
                status = 2;
            }
        }
        ::_exit(status);
    }
    int status = -1;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(contents(file), std::string("saved by nobody"));
    // Still root's file, although the bytes came from another account; a replaced file would show
    // 65534 here.
    QCOMPARE(statOf(file).st_uid, uid_t(0));
    QCOMPARE(statOf(file).st_mode & 07777, mode_t(0666));
    QCOMPARE(entryCount(folder), 1);
}

void TestLinksAndMetadata::keepsExtendedAttributes_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<std::string>("value");

    // The length is given because the value holds a zero byte; without it the string would end
    // after "kept".
    QTest::newRow("user attribute") << QByteArray("user.calend.origin") << std::string("kept\0too", 8);
    QTest::newRow("access control list") << QByteArray("system.posix_acl_access") << aclGrantingReadTo(65534);
}

void TestLinksAndMetadata::keepsExtendedAttributes()
{
    QFETCH(QByteArray, name);
    QFETCH(std::string, value);

    QTemporaryDir folder;
    const fs::path file = folder.filePath("CALENDARIO_ANOTA.TXT").toStdString();
    putContents(file, "old");
    QCOMPARE(::chmod(file.c_str(), 0640), 0);
    // File systems may refuse user attributes or ACLs, and then there is nothing to keep.
    if (::setxattr(file.c_str(), name.constData(), value.data(), value.size(), 0) != 0)
        QSKIP("this file system takes no such attribute");
    // Read back instead of comparing with `value`, so that the test asks for what the system
    // stored, in whatever form it hands it out.
    const std::optional<std::string> before = attribute(file, name.constData());
    // Taken after the attribute is set, as setting an access ACL can change the mode bits too.
    const mode_t mode = statOf(file).st_mode;

    calend::replaceFileContents(file, "new");
    QCOMPARE(contents(file), std::string("new"));
    QCOMPARE(attribute(file, name.constData()), before);
    QCOMPARE(statOf(file).st_mode, mode);
}

void TestLinksAndMetadata::savesInFolderClosedToNewFiles_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("fits");

    // 50 bytes stay under the limit of 100 set by withSmallSizeLimit, 1000 do not.
    QTest::newRow("new contents fit") << 50 << true;
    QTest::newRow("disk refuses part of them") << 1000 << false;
}

void TestLinksAndMetadata::savesInFolderClosedToNewFiles()
{
    QFETCH(int, size);
    QFETCH(bool, fits);

    QTemporaryDir scratch;
    const fs::path folder = fs::path(scratch.path().toStdString()) / "CALEND";
    fs::create_directory(folder);
    const fs::path file = folder / "CALENDARIO_SISTEMA.TXT";
    putContents(file, "saved");
    const std::string bytes(static_cast<std::size_t>(size), 'n');
    {
        // The inner block ends the closing before the last checks and before `scratch` is removed.
        // It must hold for the whole save, or the save could put a new file in the folder.
        ReadOnly closed(QString::fromStdString(folder.string()));
        if (!closed.holds())
            QSKIP("cannot close a folder to new files here");
        // The folder is closed, but the file itself must still be writable, or the save would fail
        // for another reason than the one tested.
        QVERIFY(::access(file.c_str(), W_OK) == 0);
        const std::optional<calend::Error> error =
            withSmallSizeLimit([&] { calend::replaceFileContents(file, bytes); });
        QCOMPARE(error.has_value(), !fits);
        if (error)
            QCOMPARE(error->systemError(), EFBIG);
    }
    // All of the new contents or all of the old: the 100 bytes the disk took must not remain.
    QCOMPARE(contents(file), fits ? bytes : std::string("saved"));
    // Whether the save went through or failed, the data file is the folder's one entry.
    QCOMPARE(entryCount(folder), 1);
}

QTEST_GUILESS_MAIN(TestLinksAndMetadata)
#include "test_links_and_metadata.moc"
