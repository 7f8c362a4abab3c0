// Where the data folder goes: beside the executable as it always has, or, for an
// installed program whose folder the user cannot write, in the user's data folder.
// No existing data ever moves.
#include "storage/data_folder_choice.h"
#include "tests/support/read_only.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <QTemporaryDir>
#include <QtTest>
#include <string>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable (or unsets it: nullopt) for one scope.
class ScopedVariable
{
public:
    // Keeps the name pointer without copying the characters, so the name must outlive the object;
    // the callers here pass literals.
    ScopedVariable(const char *name, const std::optional<std::string> &value) : name_(name)
    {
        // The old value is copied before set runs, since setenv may invalidate the pointer getenv
        // returned. If the variable was not set, old_ stays empty and the destructor unsets it
        // again.
        if (const char *old = std::getenv(name))
            old_ = old;
        set(value);
    }
    ~ScopedVariable() { set(old_); }
    // A copy would put the old value back a second time, at the end of its own scope.
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    // An empty string still sets the variable; only nullopt removes it. The 1 makes setenv replace
    // a value already there.
    void set(const std::optional<std::string> &value)
    {
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
    }

    const char *name_;
    std::optional<std::string> old_;
};

const std::optional<std::string> unset;

// Keeps null and empty apart: QString() becomes nullopt, while "" becomes a set but empty
// variable. The rows of theUserDataFolder_data need both.
std::optional<std::string> valueOf(const QString &text)
{
    if (text.isNull())
        return unset;
    return text.toStdString();
}

} // namespace

// Goes from the bare rule to the real thing: theChoice passes made-up facts and touches no disk,
// theUserDataFolder changes only the environment, and theFoldersMade runs the whole choice on
// folders in a temporary directory.
class TestDataFolderChoice : public QObject
{
    Q_OBJECT

private slots:
    void theChoice_data()
    {
        QTest::addColumn<bool>("dataBeside");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("userData");
        QTest::addColumn<QString>("expected");

        const QString exe = QStringLiteral("/opt/Calendário");
        const QString user = QStringLiteral("/home/ana/.local/share");
        QTest::newRow("a copy in a folder of the user's") << false << true << user << exe;
        // The one row that leaves the executable's folder: no data beside it, not writable, and a
        // user folder known. Changing any one of the three gives exe again, as the other rows
        // show.
        QTest::newRow("installed where the user cannot write")
            << false << false << user << QStringLiteral("/home/ana/.local/share/calendario");
        QTest::newRow("data beside an unwritable folder stays there") << true << false << user << exe;
        QTest::newRow("data beside a writable folder stays there") << true << true << user << exe;
        QTest::newRow("no user data folder (Windows, no HOME)") << false << false << QString() << exe;
    }

    void theChoice()
    {
        QFETCH(bool, dataBeside);
        QFETCH(bool, writable);
        QFETCH(QString, userData);
        QFETCH(QString, expected);
        // The facts are filled by position. The two flags are both bool, so swapping them would
        // still compile.
        const calend::DataFolderFacts facts{"/opt/Calendário", dataBeside, writable, userData.toStdString()};
        QCOMPARE(QString::fromStdString(calend::dataFolderParent(facts)), expected);
    }

    // A null text: the variable is unset.
    void theUserDataFolder_data()
    {
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("expected");

        const QString home = QStringLiteral("/home/ana");
        QTest::newRow("XDG_DATA_HOME") << "/srv/dados" << home << "/srv/dados";
        QTest::newRow("XDG_DATA_HOME unset") << QString() << home << "/home/ana/.local/share";
        QTest::newRow("XDG_DATA_HOME empty") << "" << home << "/home/ana/.local/share";
        // A relative path is passed over just like an empty one, and HOME decides.
        QTest::newRow("XDG_DATA_HOME relative") << "dados" << home << "/home/ana/.local/share";
        QTest::newRow("neither") << QString() << QString() << "";
    }

    void theUserDataFolder()
    {
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, home);
        QFETCH(QString, expected);
        // QCOMPARE returns from the slot when it fails; the destructors still run then, so the
        // next row starts from the environment as it was.
        const ScopedVariable data("XDG_DATA_HOME", valueOf(xdgDataHome));
        const ScopedVariable homeVariable("HOME", valueOf(home));
        QCOMPARE(QString::fromStdString(calend::userDataFolder().string()), expected);
    }

    // The real folders: what is made where, for a copy beside its data, a copy in a
    // folder of the user's and an installed one.
    void theFoldersMade_data()
    {
        QTest::addColumn<bool>("dataBeside");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("inUserData");

        QTest::newRow("writable folder") << false << false << false;
        QTest::newRow("unwritable folder") << false << true << true;
        QTest::newRow("unwritable folder with CALEND") << true << true << false;
    }

    void theFoldersMade()
    {
        QFETCH(bool, dataBeside);
        QFETCH(bool, readOnly);
        QFETCH(bool, inUserData);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const fs::path root(scratch.path().toStdString());
        const fs::path bin = root / "usr" / "bin";
        fs::create_directories(bin);
        // Must come before the folder is made read-only, or this creation would fail.
        if (dataBeside)
            fs::create_directory(bin / "CALEND");
        const ScopedVariable data("XDG_DATA_HOME", unset);
        // With XDG_DATA_HOME unset and HOME inside the scratch folder, the user data folder falls
        // under root and the real home is left alone.
        const ScopedVariable home("HOME", (root / "home").string());
        // Optional, so that only some rows close the folder, while the closing still lasts to the
        // end of the slot. Declared after scratch, it is destroyed before scratch removes the
        // tree.
        std::optional<ReadOnly> closed;
        if (readOnly) {
            closed.emplace(QString::fromStdString(bin.string()));
            // Some users, such as root, can write whatever the permission bits say; the row would
            // then test nothing.
            if (!closed->holds())
                QSKIP("this file system cannot make a folder unwritable for this user");
        }

        const std::string chosen = calend::dataFolderParentFor(bin.string());

        const fs::path userFolder = root / "home" / ".local" / "share" / "calendario";
        QCOMPARE(QString::fromStdString(chosen),
                 QString::fromStdString((inUserData ? userFolder : bin).string()));
        // Exactly one of the two places holds CALEND afterwards. In the first two rows nothing
        // above made it, so dataFolderParentFor itself must have.
        QCOMPARE(fs::is_directory(bin / "CALEND"), !inUserData);
        QCOMPARE(fs::is_directory(userFolder / "CALEND"), inUserData);
    }
};

QTEST_GUILESS_MAIN(TestDataFolderChoice)
#include "test_data_folder_choice.moc"
