// The XDG autostart entry, read back the way a desktop session reads it.
#include "system/autostart.h"
#include "system/autostart_entry.h"
#include "tests/support/read_only.h"

#include <cstring>
#include <memory>
#include <optional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <string>
#include <vector>

using namespace calend;

namespace {

// The entry's file name is this plus ".desktop"; userEntry() and machineEntry() spell it out, so
// they must change with it.
const std::string kName = "P_CALENDARIO";

// String-value escapes of the Desktop Entry format.
std::string unescapeValue(const std::string &value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash that ends the value has nothing to escape and is kept, which also keeps the
        // read of the next character inside the string.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        // The escaped character is consumed together with its backslash, so two backslashes and an
        // "n" give a backslash and an "n", not a backslash and a line feed.
        switch (const char c = value[++i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            // An unknown escape keeps its backslash, leaving it for execArguments to accept or
            // refuse.
            out += '\\';
            out += c;
        }
    }
    return out;
}

// Undoes the Exec quoting and the field-code escape; nullopt for anything a desktop
// would reject or expand (a reserved character outside quotes, a field code).
std::optional<std::vector<std::string>> execArguments(const std::string &exec)
{
    std::vector<std::string> args;
    std::string current;
    // Kept apart from current being empty: a pair of quotes with nothing between them is an empty
    // argument, while several spaces in a row make none.
    bool inArgument = false;
    bool quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\') {
                // Within quotes a backslash may stand only before a double quote, a backtick, a
                // dollar sign or another backslash. So \$ gives $, and \n is refused.
                if (i + 1 == exec.size() || !std::strchr("\"`$\\", exec[i + 1]))
                    return std::nullopt;
                current += exec[++i];
            } else if (c == '`' || c == '$') {
                return std::nullopt; // must be escaped even within quotes
            } else {
                current += c;
            }
        } else if (c == ' ') {
            if (inArgument)
                args.push_back(current);
            current.clear();
            inArgument = false;
        } else if (c == '"') {
            // Quotes do not end an argument by themselves: "a"b is the one argument ab, and only a
            // space outside quotes divides.
            quoted = inArgument = true;
        } else if (std::strchr("\t\n'\\><~|&;$*?#()`", c)) {
            return std::nullopt;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // A quote left open makes the whole line invalid, even if the text so far looks complete.
    if (quoted)
        return std::nullopt;
    // The last argument has no space after it to store it in the loop.
    if (inArgument)
        args.push_back(current);

    // Percent signs are undone after the split, argument by argument: 100%% becomes 100%, while %f
    // or a single % at the end refuses the line.
    for (auto &arg : args) {
        std::string out;
        for (std::size_t i = 0; i < arg.size(); ++i) {
            if (arg[i] != '%') {
                out += arg[i];
            } else if (i + 1 < arg.size() && arg[i + 1] == '%') {
                out += '%';
                // Skips the second percent sign, so that it is not taken as the start of another
                // code: %%%% gives %%.
                ++i;
            } else {
                return std::nullopt;
            }
        }
        arg = out;
    }
    return args;
}

// The lines of an entry file; empty when it cannot be read.
QList<QByteArray> entryLines(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Only '\n' is split off, so lines of a CR LF file would keep their '\r'.
    return f.readAll().split('\n');
}

// The first line with the key wins, whatever group it is in. A missing key and an empty value look
// the same to the caller.
QByteArray keyValue(const QList<QByteArray> &lines, const QByteArray &key)
{
    for (const QByteArray &line : lines) {
        // The '=' is part of the match, so "Name" does not find a longer key that begins with it.
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    }
    return {};
}

// Creates the parent folders first and replaces a file already there. A folder that cannot be made
// shows up as a failed open, so callers need only check the result.
bool writeFile(const QString &file, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// The tests change the process's environment variables, which the routines use to find their
// folders. They rely on init() having pointed those at a new temporary folder.
class TestAutostart : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this by its name before each test function and again before each data row.
    void init();
    void writeCreatesFolderAndEntry();
    void writeReplacesEntry();
    void removeDeletesUserAndMachineEntries();
    void removeMissingIsSilent();
    void unusableFolderIsReported();
    void removalThatFailsIsReported();
    void presence_data();
    void presence();
    void configHomeFallsBackToHome_data();
    void configHomeFallsBackToHome();
    void execKeepsPathAsOneArgument_data();
    void execKeepsPathAsOneArgument();
    void registerKeepsThePathsCase();
    void sessionEntry_data();
    void sessionEntry();

private:
    QString userEntry() const { return dir_->filePath("config/autostart/P_CALENDARIO.desktop"); }
    // The folder is "sys1" or "sys2", the two that init() lists in XDG_CONFIG_DIRS.
    QString machineEntry(const char *folder) const
    {
        return dir_->filePath(QString::fromLatin1(folder) + "/autostart/P_CALENDARIO.desktop");
    }

    // Held by pointer so that init() can put a new folder in its place; the old one is then
    // deleted with its contents.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestAutostart::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Nothing outside the temporary folder may be touched, not even through $HOME.
    qputenv("HOME", QFile::encodeName(dir_->filePath("home")));
    // The folder is only named here and not created, so a test can see whether the routines create
    // it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_->filePath("config")));
    // The list is in order of preference and divided by colons: sys1 comes first and is the one
    // whose entry counts as the machine's.
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir_->filePath("sys1") + ':' + dir_->filePath("sys2")));
}

void TestAutostart::writeCreatesFolderAndEntry()
{
    GRA_AUTORUN(kName, "/OPT/CALEND/P_CALENDARIO");

    const auto lines = entryLines(userEntry());
    // Checked before first(), which must not be called on an empty list.
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.first(), QByteArray("[Desktop Entry]"));
    QCOMPARE(keyValue(lines, "Type"), QByteArray("Application"));
    QCOMPARE(QString::fromUtf8(keyValue(lines, "Name")), QStringLiteral("Calendário QUORVAN"));
    // The path is in double quotes even though nothing in it requires them.
    QCOMPARE(keyValue(lines, "Exec"), QByteArray("\"/OPT/CALEND/P_CALENDARIO\""));
    QCOMPARE(keyValue(lines, "Terminal"), QByteArray("false"));
    QCOMPARE(keyValue(lines, "X-GNOME-Autostart-enabled"), QByteArray("true"));
}

void TestAutostart::writeReplacesEntry()
{
    // Hidden=true switches an entry off. Left over from the old file, it would keep the new entry
    // from starting anything.
    QVERIFY(writeFile(userEntry(), "[Desktop Entry]\nExec=/old/program\nHidden=true\n"));

    GRA_AUTORUN(kName, "/first");
    GRA_AUTORUN(kName, "/second");

    const auto lines = entryLines(userEntry());
    QCOMPARE(keyValue(lines, "Exec"), QByteArray("\"/second\""));
    QVERIFY(keyValue(lines, "Hidden").isEmpty());
    // Two writes leave a single entry under the same name, with no numbered copy beside it.
    QCOMPARE(QDir(dir_->filePath("config/autostart")).entryList(QDir::Files),
             QStringList{"P_CALENDARIO.desktop"});
}

void TestAutostart::removeDeletesUserAndMachineEntries()
{
    GRA_AUTORUN(kName, "/opt/calend");
    QVERIFY(writeFile(machineEntry("sys1"), "[Desktop Entry]\n"));
    QVERIFY(writeFile(machineEntry("sys2"), "[Desktop Entry]\n"));
    // A neighbour in the same folder, to show that removal goes by name and does not clear the
    // folder.
    QVERIFY(writeFile(dir_->filePath("config/autostart/other.desktop"), "[Desktop Entry]\n"));

    APAGA_AUTORUN(kName);

    QVERIFY(!QFileInfo::exists(userEntry()));
    QVERIFY(!QFileInfo::exists(machineEntry("sys1")));
    // Only the first configuration folder is the machine's own.
    QVERIFY(QFileInfo::exists(machineEntry("sys2")));
    QVERIFY(QFileInfo::exists(dir_->filePath("config/autostart/other.desktop")));
}

void TestAutostart::removeMissingIsSilent()
{
    APAGA_AUTORUN(kName);
    // Removing must not create the configuration folder on its way to finding nothing.
    QVERIFY(!QFileInfo::exists(dir_->filePath("config")));

    // The machine-wide entry is tried even when the user never had one.
    QVERIFY(writeFile(machineEntry("sys1"), "[Desktop Entry]\n"));
    APAGA_AUTORUN(kName);
    QVERIFY(!QFileInfo::exists(machineEntry("sys1")));
}

void TestAutostart::unusableFolderIsReported()
{
    // A folder below a regular file can be created by no one, not even root.
    const QString blocker = dir_->filePath("blocker");
    QVERIFY(writeFile(blocker, "not a folder"));
    // Both variables point below the regular file, so neither the user's folder nor the machine's
    // can be used.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocker + "/config"));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(blocker + "/xdg"));

    const std::string failure = GRA_AUTORUN(kName, "/opt/calend");
    // The returned text has to name the folder that could not be used; an empty string would mean
    // success.
    QVERIFY2(failure.find("blocker/config/autostart") != std::string::npos, failure.c_str());
    // Nothing there, nothing to remove: no failure.
    QCOMPARE(APAGA_AUTORUN(kName), std::string());

    QVERIFY(QFileInfo(blocker).isFile());
    // A configuration folder that is set but unusable is reported, not replaced by the one under
    // HOME.
    QVERIFY(!QFileInfo::exists(dir_->filePath("home")));
}

void TestAutostart::removalThatFailsIsReported()
{
    QCOMPARE(GRA_AUTORUN(kName, "/opt/calend"), std::string());
    // Declared outside the block so that the message outlives the lock.
    std::string failure;
    {
        // The folder is locked and not the file, because deleting a file takes write permission on
        // the folder that holds it. The block ends before the checks, so the permissions are back
        // by the time the temporary folder is deleted.
        ReadOnly locked(QFileInfo(userEntry()).path());
        if (!locked.holds())
            QSKIP("cannot make the folder read-only here");
        failure = APAGA_AUTORUN(kName);
    }
    // The failure must be a real one: the entry is still there, and the message names it.
    QVERIFY(QFileInfo::exists(userEntry()));
    QVERIFY2(failure.find("P_CALENDARIO.desktop") != std::string::npos, failure.c_str());
}

// (user's entry, machine's entry) -> whether the session starts /opt/calend through them
void TestAutostart::presence_data()
{
    // An empty value in either of the first two columns means that the file is not written.
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("machine");
    QTest::addColumn<bool>("present");

    const QByteArray ours = "[Desktop Entry]\nType=Application\nExec=\"/opt/calend\"\n";
    QTest::newRow("none") << QByteArray() << QByteArray() << false;
    QTest::newRow("user's") << ours << QByteArray() << true;
    QTest::newRow("machine's") << QByteArray() << ours << true;
    // The '\r' must not count as part of the value, or the path would not match.
    QTest::newRow("CR LF line ends") << QByteArray("[Desktop Entry]\r\nExec=\"/opt/calend\"\r\n")
                                     << QByteArray() << true;
    // A file of the right name is not enough: its Exec has to start the path asked about.
    QTest::newRow("another program") << QByteArray("[Desktop Entry]\nExec=\"/old/place\"\n") << QByteArray()
                                     << false;
    // The user's file replaces the machine's of the same name as a whole, so the machine's good
    // Exec is not reached.
    QTest::newRow("the user's hides the machine's")
        << QByteArray("[Desktop Entry]\nExec=\"/old/place\"\n") << ours << false;
    QTest::newRow("hidden") << ours + "Hidden=true\n" << QByteArray() << false;
    QTest::newRow("disabled") << ours + "X-GNOME-Autostart-enabled=false\n" << QByteArray() << false;
    QTest::newRow("no Exec") << QByteArray("[Desktop Entry]\n") << QByteArray() << false;
}

void TestAutostart::presence()
{
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, machine);
    QFETCH(bool, present);
    if (!user.isEmpty())
        QVERIFY(writeFile(userEntry(), user));
    if (!machine.isEmpty())
        QVERIFY(writeFile(machineEntry("sys1"), machine));
    // Asked before anything is registered, so the answer depends only on the row's files.
    QCOMPARE(autostartEntryPresent(kName, "/opt/calend"), present);

    // What the program writes is what it finds.
    QCOMPARE(registerAutostart(kName, "/opt/calend"), std::string());
    // Holds after each row, also the hidden and disabled ones, because the new user entry replaces
    // the old file and comes before the machine's.
    QVERIFY(autostartEntryPresent(kName, "/opt/calend"));
    QVERIFY(!autostartEntryPresent(kName, "/opt/outro"));
}

void TestAutostart::configHomeFallsBackToHome_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("unset") << false << QByteArray();
    QTest::newRow("empty") << true << QByteArray("");
    // The XDG rules accept only absolute paths here, so a relative one is treated as if it were
    // not set.
    QTest::newRow("relative") << true << QByteArray("relative-config");
}

void TestAutostart::configHomeFallsBackToHome()
{
    QFETCH(bool, set);
    QFETCH(QByteArray, value);
    if (set)
        qputenv("XDG_CONFIG_HOME", value);
    else
        qunsetenv("XDG_CONFIG_HOME");

    GRA_AUTORUN(kName, "/opt/calend");

    // With no usable XDG_CONFIG_HOME the folder is .config under HOME, which init() keeps inside
    // the temporary folder.
    const QString entry = dir_->filePath("home/.config/autostart/P_CALENDARIO.desktop");
    QCOMPARE(keyValue(entryLines(entry), "Exec"), QByteArray("\"/opt/calend\""));
    // Only the relative row gets here: its value must not have become a folder in the current
    // directory.
    if (!value.isEmpty())
        QVERIFY(!QFileInfo::exists(QString::fromLocal8Bit(value)));

    // Removal has to find its folder by the same fallback as writing, or the entry would stay.
    APAGA_AUTORUN(kName);
    QVERIFY(!QFileInfo::exists(entry));
}

void TestAutostart::execKeepsPathAsOneArgument_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("plain") << QByteArray("/opt/calend/P_CALENDARIO");
    QTest::newRow("spaces") << QByteArray("/home/ana/Meus Programas/calend app");
    QTest::newRow("double quotes") << QByteArray("/opt/\"calend\"/\"");
    QTest::newRow("single quote") << QByteArray("/home/o'brien/calend");
    // Each percent sign has to be doubled, or a desktop would put files or addresses in place of
    // %f and %u.
    QTest::newRow("percent") << QByteArray("/opt/100%/%f %u %%");
    QTest::newRow("dollar") << QByteArray("/opt/$HOME/${PATH}/calend");
    QTest::newRow("backticks") << QByteArray("/opt/`rm -rf ~`/calend");
    // The last backslash stands right before the closing quote and would escape it if left single.
    // Four backslashes in the file are read as two by unescapeValue and as one by execArguments.
    QTest::newRow("backslashes") << QByteArray("/opt/a\\b\\\\c\\");
    // These are backslashes followed by letters, not control characters; undoing one level too
    // many would turn them into a space, a line feed and a tab.
    QTest::newRow("backslash escapes") << QByteArray("/opt/\\s\\n\\t\\\"x");
    // Here the characters are real: an unescaped line feed would end the Exec line in the middle
    // of the path.
    QTest::newRow("tab and newline") << QByteArray("/opt/a\tb\nc");
    QTest::newRow("utf-8") << QByteArray("/opt/Calend\xC3\xA1rio/calend");
    QTest::newRow("everything") << QByteArray("/opt/ \"a\" $b `c` %d \\e; f&g|h");
}

void TestAutostart::execKeepsPathAsOneArgument()
{
    QFETCH(QByteArray, path);

    GRA_AUTORUN(kName, path.toStdString());

    const auto lines = entryLines(userEntry());
    QCOMPARE(lines.first(), QByteArray("[Desktop Entry]"));
    // The layers come off in the reverse order of writing: first the escapes of the value, then
    // the quoting, then the doubled percent signs.
    const auto args = execArguments(unescapeValue(keyValue(lines, "Exec").toStdString()));
    QVERIFY(args.has_value());
    // Exactly one argument: a space in the path must not split it, and nothing may be added after
    // it.
    QCOMPARE(args->size(), std::size_t(1));
    QCOMPARE(QByteArray::fromStdString(args->front()), path);
}

// Here the case of a path names another file: the entry starts the path as it is.
void TestAutostart::registerKeepsThePathsCase()
{
    registerAutostart(kName, "/opt/Calend/p_calendario");
    QCOMPARE(keyValue(entryLines(userEntry()), "Exec"), QByteArray("\"/opt/Calend/p_calendario\""));
}

// The entry the program gives its parameters page: the user's own, naming the
// executable as it is; the machine-wide one is removed with it but never written.
void TestAutostart::sessionEntry_data()
{
    QTest::addColumn<bool>("entriesBefore");
    QTest::newRow("no entries before") << false;
    QTest::newRow("an old entry of each") << true;
}
void TestAutostart::sessionEntry()
{
    QFETCH(bool, entriesBefore);
    if (entriesBefore) {
        // Both old entries start another place, so present() is false in this row too, although
        // the files exist.
        QVERIFY(writeFile(userEntry(), "[Desktop Entry]\nType=Application\nExec=/old/place\n"));
        QVERIFY(writeFile(machineEntry("sys1"), "[Desktop Entry]\nType=Application\nExec=/old/place\n"));
    }
    const std::shared_ptr<AutostartEntry> entry = sessionAutostart(kName, "/opt/Calend/P_CALENDARIO");
    QVERIFY(!entry->present());

    QCOMPARE(entry->write(), std::string());
    QCOMPARE(keyValue(entryLines(userEntry()), "Exec"), QByteArray("\"/opt/Calend/P_CALENDARIO\""));
    // Writing leaves the machine's entry as it was: still there if the row put it there, and not
    // created otherwise.
    QCOMPARE(QFileInfo::exists(machineEntry("sys1")), entriesBefore);
    QVERIFY(entry->present());

    QCOMPARE(entry->remove(), std::string());
    QVERIFY(!QFileInfo::exists(userEntry()));
    // Removing takes the machine's entry away as well; if it stayed, it would no longer be hidden
    // by the user's.
    QVERIFY(!QFileInfo::exists(machineEntry("sys1")));
    QVERIFY(!entry->present());
}

// A core application without a GUI is enough, so these tests need no display.
QTEST_GUILESS_MAIN(TestAutostart)
#include "test_autostart.moc"
