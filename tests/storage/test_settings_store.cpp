// Reading and writing the settings without a window: the steps reach the window
// in their order, a failing step ends the reading there, and a save writes the
// owned cells while keeping what the user typed elsewhere.
#include "storage/errors.h"
#include "storage/settings_store.h"
#include "test_strings.h"
#include "tests/support/platform.h"

#include <filesystem>
#include <fstream>
#include <QtTest>
#include <sstream>
#include <string>

using calend::SettingsStore;

namespace {

// Records each step as one line.
struct RecordingTarget : calend::OptionsTarget, calend::WindowTarget
{
    // The tests pass one object as both targets, so the calls through the two interfaces land in
    // the same text and their order relative to each other can be compared.
    std::string steps;
    void showDataFolder(const std::string &folder) override { steps += "folder " + folder + "\n"; }
    void setAutorun(bool checked) override
    {
        steps += std::string("autorun ") + (checked ? "S" : "N") + "\n";
    }
    void setMinimize(bool checked) override
    {
        steps += std::string("minimize ") + (checked ? "S" : "N") + "\n";
    }
    void setActivePage(calend::Page page) override
    {
        // Uses the name that is stored in the file, so the expected steps show the same word as
        // the settings cell.
        steps += "page " + std::string(calend::storedPageName(page)) + "\n";
    }
    void setCalendarFontSize(int points) override { steps += "calendar " + std::to_string(points) + "\n"; }
    void setTextFontFields(const std::string &size, const std::string &name) override
    {
        steps += "text " + size + "/" + name + "\n";
    }
    void applyTextFont() override { steps += "apply\n"; }
    void setWindowGeometry(const calend::StoredGeometry &g) override
    {
        std::ostringstream line;
        // The order is that of the cells in row 0: top, left, width, height.
        line << "geometry " << g.top << ' ' << g.left << ' ' << g.width << ' ' << g.height << "\n";
        steps += line.str();
    }
    void setNormalState() override { steps += "normal\n"; }
};

// Stands in for the folder of the executable and deletes it when it goes out of scope. Keep it as
// a local of the test and don't copy it, since the destructor of a copy would delete the same
// folder.
class TempFolder
{
public:
    TempFolder()
    {
        // The random number keeps tests that run at the same time out of each other's folders.
        path_ = std::filesystem::temp_directory_path() /
                ("settings-store-" + std::to_string(QRandomGenerator::global()->generate()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    std::string text() const { return path_.string(); }
    // Only builds the path. The CALEND folder and the file exist once writeSettings or the store
    // has made them.
    std::filesystem::path settingsFile() const { return path_ / "CALEND" / "CALENDARIO_SISTEMA.TXT"; }
    void writeSettings(const std::string &bytes) const
    {
        // A stream creates the file but not the folders above it, so the folder has to come first.
        std::filesystem::create_directories(path_ / "CALEND");
        // Binary mode keeps the line ends and the separator bytes exactly as given on Windows too.
        // The unnamed stream closes at the end of the statement, so the bytes are in the file
        // before the store reads it.
        std::ofstream(settingsFile(), std::ios::binary) << bytes;
    }
    std::string readSettings() const
    {
        std::ifstream in(settingsFile(), std::ios::binary);
        // The empty braces are the end iterator. A file that can't be opened gives an empty string
        // rather than an error.
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    std::filesystem::path path_;
};

// Like TempFolder::readSettings, but for a path the caller has, such as the backup that a save
// returned.
std::string readAll(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A 6 x 6 settings file whose row 0 and row 1 are given.
std::string settingsFile(const std::string &row0, const std::string &row1 = {})
{
    // The first two lines are the counts. Rows 2 to 5 are blank lines, which stand for rows of
    // empty cells, so the file is complete with its six rows.
    std::string bytes = "6\r\n6\r\n" + row0 + "\r\n" + row1 + "\r\n";
    for (int row = 2; row < 6; ++row)
        bytes += "\r\n";
    return bytes;
}

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void readingAppliesEveryStepInOrder_data()
    {
        QTest::addColumn<std::string>("file");
        QTest::addColumn<std::string>("steps");
        // An empty text means that no settings file is made at all, so these steps show the
        // defaults. The text font has neither size nor name yet, hence the lone slash.
        QTest::newRow("first start") << std::string()
                                     << std::string("autorun S\nminimize N\npage CALENDARIO\n"
                                                    "calendar 8\ntext /\napply\n"
                                                    "geometry 10 10 261 319\nnormal\n");
        // The geometry comes first in the file but is applied near the end, after the fonts. It is
        // still read before anything else, which is why the rejected top in a later row leaves no
        // steps at all.
        QTest::newRow("stored values")
            << settingsFile("40\xA6"
                            "50\xA6"
                            "400\xA6"
                            "300\xA6SITES\xA6\xA6",
                            "12\xA6"
                            "9\xA6"
                            "Arial\xA6\xA6\xA6\xA6")
            << std::string("autorun S\nminimize N\npage SITES\ncalendar 12\n"
                           "text 9/Arial\napply\ngeometry 40 50 400 300\nnormal\n");
        // A rejected cell ends the reading before anything is applied.
        QTest::newRow("rejected top") << settingsFile("12-3\xA6\xA6\xA6\xA6\xA6\xA6") << std::string();
        // A rejected calendar size ends it after the page was chosen.
        QTest::newRow("rejected calendar size")
            << settingsFile("\xA6\xA6\xA6\xA6\xA6\xA6", "5-3\xA6\xA6\xA6\xA6\xA6\xA6")
            << std::string("autorun S\nminimize N\npage CALENDARIO\n");
    }
    void readingAppliesEveryStepInOrder()
    {
        QFETCH(std::string, file);
        QFETCH(std::string, steps);
        TempFolder folder;
        if (!file.empty())
            folder.writeSettings(file);
        SettingsStore store;
        RecordingTarget target;
        // The error itself doesn't matter here. What counts is how far the reading came, so the
        // rejected rows go on to the comparison, and a row that stopped by surprise fails there
        // because its steps are missing.
        try {
            store.read(folder.text(), target, target);
        } catch (const calend::Error &) {
        }
        // The folder is shown with the platform's own separator.
        const std::string separator = onWindows() ? "\\" : "/";
        const std::string shownFolder = "folder " + folder.text() + separator + "CALEND" + separator + "\n";
        // The folder is shown first, even when a cell is rejected later. This check also has to
        // come before substr, which throws if the text is shorter than the part to skip.
        QVERIFY(target.steps.starts_with(shownFolder));
        QCOMPARE(target.steps.substr(shownFolder.size()), steps);
        // In the first start row nothing but the store could have made this folder, so reading has
        // to create it.
        QVERIFY(std::filesystem::is_directory(folder.settingsFile().parent_path()));
    }

    void startMinimizedStaysMinimized()
    {
        TempFolder folder;
        // Rows 0 and 1 are blank and row 2 switches on autorun and minimize. The file stops after
        // three of its six rows, and reading has to get through it without an error.
        folder.writeSettings("6\r\n6\r\n\r\n\r\nS\xA6S\xA6\r\n");
        SettingsStore store;
        RecordingTarget target;
        store.read(folder.text(), target, target);
        QVERIFY(target.steps.find("minimize S\n") != std::string::npos);
        // With minimize on, the step that gives the window its normal state has to be left out, or
        // the window would open after all.
        QVERIFY(target.steps.find("normal") == std::string::npos);
    }

    void savingWritesTheOwnedCellsAndKeepsTheRest()
    {
        TempFolder folder;
        // Five blank rows, then row 5 with its text in column 5, the last cell of the table and
        // not one the settings own.
        folder.writeSettings("6\r\n6\r\n\r\n\r\n\r\n\r\n\r\n\xA6\xA6\xA6\xA6\xA6typed\xA6\r\n");
        SettingsStore store;
        RecordingTarget target;
        // Reading comes before writing because it tells the store its folder and loads the cells
        // that the save has to keep.
        store.read(folder.text(), target, target);

        calend::SettingsSnapshot snapshot;
        snapshot.top = 80;
        snapshot.left = 120;
        snapshot.width = 500;
        snapshot.height = 400;
        snapshot.activePage = calend::Page::Notes;
        snapshot.calendarFontSize = 14;
        snapshot.textFontSize = "30";
        snapshot.textFontName = "Verdana";
        snapshot.autorun = false;
        snapshot.minimize = true;
        store.write(snapshot);

        // The file is written in full form: each of the six cells in a row is followed by a
        // separator, empty or not, so the blank rows that were read come back as six separators.
        // The text in the last cell is still there.
        QCOMPARE(folder.readSettings(), std::string("6\r\n6\r\n80\xA6"
                                                    "120\xA6"
                                                    "500\xA6"
                                                    "400\xA6NOTAS\xA6\xA6\r\n14\xA6"
                                                    "30\xA6Verdana\xA6\xA6\xA6\xA6\r\n"
                                                    "N\xA6S\xA6\xA6\xA6\xA6\xA6\r\n"
                                                    "\xA6\xA6\xA6\xA6\xA6\xA6\r\n"
                                                    "\xA6\xA6\xA6\xA6\xA6\xA6\r\n"
                                                    "\xA6\xA6\xA6\xA6\xA6typed\xA6\r\n"));
        // The store also reports the position it has just written.
        QCOMPARE(store.savedTop(), 80);
        QCOMPARE(store.savedLeft(), 120);
    }

    void savingWithoutTheFolderFailsAndKeepsTheCells()
    {
        TempFolder folder;
        SettingsStore store;
        RecordingTarget target;
        store.read(folder.text(), target, target);
        // Reading made the data folder, so it has to be removed afterwards for the save to fail.
        std::filesystem::remove_all(folder.settingsFile().parent_path());
        calend::SettingsSnapshot snapshot;
        snapshot.top = 33;
        QVERIFY_THROWS_EXCEPTION(calend::Error, store.write(snapshot));
        // The snapshot goes into the table before the file is written, and the failure doesn't
        // undo it, so a later save can still write the 33.
        QCOMPARE(store.table().cell(0, 0), std::string("33"));
    }

    // What a crash left in the middle of a save is cleared when the program starts.
    void startingRemovesTheLeftoversOfAnInterruptedSave()
    {
        TempFolder folder;
        folder.writeSettings("6\r\n6\r\n");
        const std::filesystem::path data = folder.settingsFile().parent_path();
        // A process number no process has (above the kernel's limit).
        const std::filesystem::path leftover = data / "CALENDARIO_SITES.TXT.tmp-99999999-abcdefabcdef";
        std::ofstream(leftover) << "half a list";
        // Has the same ending as the leftover, but its front isn't the name of one of the
        // program's data files. The cleaning must go by the whole name, or it would delete files
        // of others.
        const std::filesystem::path notOurs = data / "notes.tmp-99999999-abcdefabcdef";
        std::ofstream(notOurs) << "someone else's";
        SettingsStore store;
        RecordingTarget target;
        // The cleaning is part of reading the settings; no save is needed for it.
        store.read(folder.text(), target, target);
        QVERIFY(!std::filesystem::exists(leftover));
        QVERIFY(std::filesystem::exists(notOurs));
    }

    // A settings file not used as it stands (not read whole, cut to the table's size,
    // a setting refused) is replaced all the same, but kept first, once.
    void aFileNotUsedAsItStandsIsKeptAtTheFirstSave_data()
    {
        QTest::addColumn<std::string>("file"); // empty: no file
        QTest::addColumn<bool>("kept");
        QTest::newRow("stored values") << settingsFile("40\xA6"
                                                       "50\xA6"
                                                       "400\xA6"
                                                       "300\xA6SITES\xA6\xA6")
                                       << false;
        // Without a file there is nothing to lose, so the first save makes no backup.
        QTest::newRow("no file") << std::string() << false;
        QTest::newRow("row count not a number") << std::string("6\r\nseis\r\nminha nota\xA6\r\n") << true;
        // The count says six, but a seventh row follows. It is kept even though that row holds
        // nothing but separators.
        QTest::newRow("seven rows") << settingsFile("\xA6\xA6\xA6\xA6\xA6\xA6") +
                                           "\xA6\xA6\xA6\xA6\xA6\xA6\r\n"
                                    << true;
        // The first 6 characters of settingsFile are the two counts, "6", "6" and their line ends.
        // Cutting them off leaves six blank rows, and with the last line there are the seven that
        // the new count names.
        QTest::newRow("seven rows counted")
            << "6\r\n7\r\n" + settingsFile("").substr(6) + "minha nota\xA6\r\n"
            << true;
        // The note is in the seventh column, which is lost when the table is cut to six.
        QTest::newRow("seven columns")
            << std::string("7\r\n6\r\n\xA6\xA6\xA6\xA6\xA6\xA6minha nota\xA6\r\n") << true;
        QTest::newRow("lone CRs") << std::string("6\r6\r\r\r\r\r\r\r") << true;
        // This file can be read whole as a table. It is the refused setting that makes it one to
        // keep.
        QTest::newRow("rejected top") << settingsFile("12-3\xA6\xA6\xA6\xA6\xA6\xA6") << true;
    }
    void aFileNotUsedAsItStandsIsKeptAtTheFirstSave()
    {
        QFETCH(std::string, file);
        QFETCH(bool, kept);
        TempFolder folder;
        if (!file.empty())
            folder.writeSettings(file);
        SettingsStore store;
        RecordingTarget target;
        try {
            store.read(folder.text(), target, target);
        } catch (const calend::Error &error) {
            // The message names the file.
            QVERIFY(error.path() == folder.settingsFile());
        }
        // The snapshot holds nothing but defaults, since the test is about the returned value: the
        // path of the backup, or nothing if none was made.
        const auto backup = store.write({});
        QCOMPARE(backup.has_value(), kept);
        // The backup has to hold the bytes of the old file, not the table written out again, which
        // would lack what the reading dropped.
        if (kept)
            QCOMPARE(readAll(*backup), file);
        // Once: what is saved now is the store's own.
        if (backup)
            std::filesystem::remove(*backup);
        QVERIFY(!store.write({}).has_value());
    }

    void theFolderKnowsTheFiveFiles_data()
    {
        QTest::addColumn<std::string>("executableFolder");
        QTest::addColumn<std::string>("folder");
        QTest::addColumn<std::string>("sites");
        // The folder's text ends in the platform's separator, so the expected paths differ by
        // platform.
        if (onWindows()) {
            QTest::newRow("Windows") << std::string("C:\\Apps") << std::string("C:\\Apps\\CALEND\\")
                                     << std::string("C:\\Apps\\CALEND\\CALENDARIO_SITES.TXT");
        } else {
            QTest::newRow("POSIX") << std::string("/opt/app") << std::string("/opt/app/CALEND/")
                                   << std::string("/opt/app/CALEND/CALENDARIO_SITES.TXT");
        }
    }
    void theFolderKnowsTheFiveFiles()
    {
        QFETCH(std::string, executableFolder);
        QFETCH(std::string, folder);
        QFETCH(std::string, sites);
        calend::DataFolder data;
        // Comes before the questions below, because the folder and the five paths are built from
        // it.
        data.setExecutableFolder(executableFolder);
        QCOMPARE(data.text(), folder);
        QCOMPARE(data.path(calend::Page::Sites).string(), sites);
        // From here on just the file names are compared, as they are the same on each platform.
        QCOMPARE(data.path(calend::Page::Notes).filename().string(), std::string("CALENDARIO_NOTAS.TXT"));
        QCOMPARE(data.path(calend::Page::Annotations).filename().string(),
                 std::string("CALENDARIO_ANOTA.TXT"));
        QCOMPARE(data.path(calend::Page::Exec).filename().string(), std::string("CALENDARIO_EXEC.TXT"));
        QCOMPARE(data.settingsPath().filename().string(), std::string("CALENDARIO_SISTEMA.TXT"));
    }
};

QTEST_APPLESS_MAIN(TestSettingsStore)
#include "test_settings_store.moc"
