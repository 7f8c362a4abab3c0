/*
 * Checks how settings are derived from a small table of text cells and stored back into it,
 * working on tables in memory without touching the disk. The slots come in pairs: a slot ending in
 * _data fills the rows, and the slot of the same name runs once per row and fetches its columns.
 * The reading tests put text in the cells and compare the value read, including the fallback for
 * missing or out-of-range text and the error for malformed numbers. The storing tests go the other
 * way: they fill a snapshot, store it and check which cells changed. Cells are addressed as column
 * first, then row.
 */
#include "storage/errors.h"
#include "storage/settings.h"
#include "storage/table_file.h"
#include "storage/text_routines.h"
#include "test_strings.h"
#include "tests/support/platform.h"

#include <optional>
#include <QtTest>
#include <string>

using calend::CellTable;
using calend::Page;

using OptionalPage = std::optional<Page>;

namespace {

// A fresh table for each test, so that no row sees cells left by another. The loops below spell
// out 6 columns and 6 rows, so they have to change together with kSettingsSize.
CellTable settingsTable()
{
    return CellTable(calend::kSettingsSize, calend::kSettingsSize, 0);
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the data slot by its name, the test's name plus _data, and doesn't run it as a
    // test of its own. Both names have to be changed together, or the QFETCH calls find no
    // columns.
    void parameterFolder_data();
    void parameterFolder();
    void geometry_data();
    void geometry();
    void startOptions_data();
    void startOptions();
    void page_data();
    void page();
    void calendarFontSize_data();
    void calendarFontSize();
    void textFontSize_data();
    void textFontSize();
    void fontName_data();
    void fontName();
    void storeWritesOnlyOwnedCells_data();
    void storeWritesOnlyOwnedCells();
    void storePositionOnlyWhenKnown_data();
    void storePositionOnlyWhenKnown();
    void smallFileWidened();
};

void TestSettings::parameterFolder_data()
{
    QTest::addColumn<std::string>("executableFolder");
    QTest::addColumn<std::string>("expected");

    // The expected text ends in the platform's own separator, so each platform has its own rows.
    if (onWindows()) {
        QTest::newRow("Windows: no trailing separator")
            << std::string("C:\\Apps") << std::string("C:\\Apps\\CALEND\\");
        QTest::newRow("Windows: trailing separator")
            << std::string("C:\\Apps\\") << std::string("C:\\Apps\\CALEND\\");
        // A slash counts as a trailing separator on Windows too: it is kept as it is and no
        // backslash is put after it, while the closing separator is still a backslash.
        QTest::newRow("Windows: trailing slash")
            << std::string("C:/Apps/") << std::string("C:/Apps/CALEND\\");
        // An empty folder has to give a relative path. With a separator in front, "\CALEND\" would
        // mean the root of the drive instead of the current folder.
        QTest::newRow("Windows: current folder") << std::string() << std::string("CALEND\\");
    } else {
        QTest::newRow("POSIX: no trailing separator")
            << std::string("/opt/cal") << std::string("/opt/cal/CALEND/");
        QTest::newRow("POSIX: trailing separator")
            << std::string("/opt/cal/") << std::string("/opt/cal/CALEND/");
        // The root already ends in its separator, so the result is "/CALEND/" and not "//CALEND/".
        QTest::newRow("POSIX: root") << std::string("/") << std::string("/CALEND/");
        QTest::newRow("POSIX: current folder") << std::string() << std::string("CALEND/");
    }
}

void TestSettings::parameterFolder()
{
    QFETCH(std::string, executableFolder);
    QFETCH(std::string, expected);

    QCOMPARE(calend::parameterFolder(executableFolder), expected);
}

void TestSettings::geometry_data()
{
    QTest::addColumn<QStringList>("cells"); // top, left, width, height
    QTest::addColumn<QList<int>>("expected");
    // Empty means that the reading has to succeed; otherwise it is the full message of the
    // expected error.
    QTest::addColumn<std::string>("error");

    QTest::newRow("first start") << QStringList{"", "", "", ""} << QList<int>{10, 10, 261, 319}
                                 << std::string();
    // A value below its limit gives way to the default and isn't raised to the limit: width 259
    // becomes 261, not 260, and height 19 becomes 319, not 20. For top and left the default and
    // the limit are both 10, so 9 gives 10 either way.
    QTest::newRow("just below the limits")
        << QStringList{"9", "9", "259", "19"} << QList<int>{10, 10, 261, 319} << std::string();
    QTest::newRow("at the limits") << QStringList{"10", "10", "260", "20"} << QList<int>{10, 10, 260, 20}
                                   << std::string();
    // Letters don't spoil a number: "800px" is read as 800. The minus sign does count, so "-5" is
    // a number below 10 and becomes 10.
    QTest::newRow("as stored") << QStringList{"120", "-5", "800px", "600"} << QList<int>{120, 10, 800, 600}
                               << std::string();
    // The spaces are dropped but the minus sign stays, so "5 - 3" becomes "5-3", which is no
    // integer, and the message quotes that shortened text. The expected list is empty because no
    // geometry comes back to compare.
    QTest::newRow("rejected width") << QStringList{"10", "10", "5 - 3", "600"} << QList<int>{}
                                    << std::string("'5-3' is not a valid integer value");
}

void TestSettings::geometry()
{
    QFETCH(QStringList, cells);
    QFETCH(QList<int>, expected);
    QFETCH(std::string, error);

    CellTable settings = settingsTable();
    // Row 0 holds the geometry in columns 0 to 3, in the order top, left, width, height.
    for (int col = 0; col < 4; ++col)
        settings.setCell(col, 0, cells[col].toStdString());
    // Both ways out are checked. A row that expects an error fails at QVERIFY if nothing is
    // thrown, and a row that expects none fails in the handler, where the message is compared with
    // an empty string.
    try {
        const calend::StoredGeometry geometry = calend::readGeometry(settings);
        QVERIFY(error.empty());
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // between the macro's arguments.
        QCOMPARE((QList<int>{geometry.top, geometry.left, geometry.width, geometry.height}), expected);
    } catch (const calend::Error &failure) {
        QCOMPARE(std::string(failure.what()), error);
    }
}

void TestSettings::startOptions_data()
{
    QTest::addColumn<std::string>("autorunCell");
    QTest::addColumn<std::string>("minimizeCell");
    QTest::addColumn<bool>("autorun");
    QTest::addColumn<std::string>("autorunCellAfter");
    QTest::addColumn<bool>("minimize");

    // Empty cells mean different things here: an empty autorun cell counts as on and is filled
    // with "S", while an empty minimize cell counts as off.
    QTest::newRow("first start") << std::string() << std::string() << true << std::string("S") << false;
    QTest::newRow("both on") << std::string("S") << std::string("S") << true << std::string("S") << true;
    QTest::newRow("both off") << std::string("N") << std::string("N") << false << std::string("N") << false;
    // Just the capital "S" means on. A cell that holds other text is left as it was, so "s" isn't
    // rewritten to "N".
    QTest::newRow("lower case is off")
        << std::string("s") << std::string("s") << false << std::string("s") << false;
}

void TestSettings::startOptions()
{
    QFETCH(std::string, autorunCell);
    QFETCH(std::string, minimizeCell);
    QFETCH(bool, autorun);
    QFETCH(std::string, autorunCellAfter);
    QFETCH(bool, minimize);

    CellTable settings = settingsTable();
    settings.setCell(0, 2, autorunCell);
    settings.setCell(1, 2, minimizeCell);
    // The cell is checked after this call because reading autorun can change the table: it is what
    // turns the empty cell of a first start into "S".
    QCOMPARE(calend::readAutorun(settings), autorun);
    QCOMPARE(settings.cell(0, 2), autorunCellAfter);
    QCOMPARE(calend::readMinimize(settings), minimize);
}

void TestSettings::page_data()
{
    QTest::addColumn<std::string>("cell");
    QTest::addColumn<Page>("page");

    QTest::newRow("notes") << std::string("NOTAS") << Page::Notes;
    QTest::newRow("sites") << std::string("SITES") << Page::Sites;
    QTest::newRow("exec") << std::string("EXEC") << Page::Exec;
    QTest::newRow("annotations") << std::string("ANOTA") << Page::Annotations;
    QTest::newRow("calendar") << std::string("CALENDARIO") << Page::Calendar;
    // The names are matched by case, and text that matches no name, such as "sites" or an empty
    // cell, opens the calendar.
    QTest::newRow("lower case") << std::string("sites") << Page::Calendar;
    QTest::newRow("empty") << std::string() << Page::Calendar;
}

void TestSettings::page()
{
    QFETCH(std::string, cell);
    QFETCH(Page, page);

    CellTable settings = settingsTable();
    settings.setCell(4, 0, cell);
    QCOMPARE(calend::readPage(settings), page);
}

void TestSettings::calendarFontSize_data()
{
    QTest::addColumn<std::string>("cell");
    QTest::addColumn<int>("size");

    // Sizes from 4 to 14 are taken, both ends included. Outside that range the result is 8 on
    // either side, so 20 gives 8 and not 14.
    QTest::newRow("empty") << std::string() << 8;
    QTest::newRow("below 4") << std::string("3") << 8;
    QTest::newRow("smallest") << std::string("4") << 4;
    QTest::newRow("largest") << std::string("14") << 14;
    QTest::newRow("above 14") << std::string("20") << 8;
}

void TestSettings::calendarFontSize()
{
    QFETCH(std::string, cell);
    QFETCH(int, size);

    CellTable settings = settingsTable();
    settings.setCell(0, 1, cell);
    QCOMPARE(calend::readCalendarFontSize(settings), size);
}

void TestSettings::textFontSize_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("corrected"); // empty: rejected

    // Unlike the calendar's size, the replacement depends on the side: below 4 it is "8", above 18
    // it is "12". Text without a number in it ends up with "8" as well.
    QTest::newRow("too small") << std::string("2") << std::string("8");
    QTest::newRow("too large") << std::string("40") << std::string("12");
    QTest::newRow("not a number") << std::string("abc") << std::string("8");
    // The range check works on the number 10, but the text comes back as typed, with its space and
    // letters.
    QTest::newRow("kept as typed") << std::string(" 10pt") << std::string(" 10pt");
    QTest::newRow("largest kept") << std::string("18") << std::string("18");
    QTest::newRow("smallest kept") << std::string("4") << std::string("4");
    QTest::newRow("rejected") << std::string("1-2") << std::string();
}

void TestSettings::textFontSize()
{
    QFETCH(std::string, text);
    QFETCH(std::string, corrected);

    // A malformed number such as "1-2" isn't corrected but thrown as an error that quotes the
    // typed text. The handler first makes sure that the row expected this, so an unexpected error
    // fails the other rows.
    try {
        QCOMPARE(calend::correctedTextFontSize(text), corrected);
    } catch (const calend::Error &error) {
        QVERIFY(corrected.empty());
        QCOMPARE(std::string(error.what()), "'" + text + "' is not a valid integer value");
    }
}

void TestSettings::fontName_data()
{
    QTest::addColumn<std::string>("name");
    QTest::addColumn<std::string>("used");

    QTest::newRow("short") << std::string("MS Sans Serif") << std::string("MS Sans Serif");
    // 31 characters is the longest name used whole. One of 40 loses its last 9.
    QTest::newRow("31 characters") << std::string(31, 'f') << std::string(31, 'f');
    QTest::newRow("cut to 31") << std::string(40, 'f') << std::string(31, 'f');
}

void TestSettings::fontName()
{
    QFETCH(std::string, name);
    QFETCH(std::string, used);

    QCOMPARE(calend::fontNameForUse(name), used);
}

void TestSettings::storeWritesOnlyOwnedCells_data()
{
    QTest::addColumn<OptionalPage>("activePage");
    QTest::addColumn<std::string>("pageName");

    // With no page active, or with one that has no stored name of its own (parameters, system),
    // the calendar's name is written, which readPage turns back into Page::Calendar.
    QTest::newRow("no page") << OptionalPage() << std::string("CALENDARIO");
    QTest::newRow("calendar") << OptionalPage(Page::Calendar) << std::string("CALENDARIO");
    QTest::newRow("notes") << OptionalPage(Page::Notes) << std::string("NOTAS");
    QTest::newRow("sites") << OptionalPage(Page::Sites) << std::string("SITES");
    QTest::newRow("exec") << OptionalPage(Page::Exec) << std::string("EXEC");
    QTest::newRow("annotations") << OptionalPage(Page::Annotations) << std::string("ANOTA");
    QTest::newRow("parameters") << OptionalPage(Page::Parameters) << std::string("CALENDARIO");
    QTest::newRow("system") << OptionalPage(Page::System) << std::string("CALENDARIO");
}

void TestSettings::storeWritesOnlyOwnedCells()
{
    QFETCH(OptionalPage, activePage);
    QFETCH(std::string, pageName);

    CellTable settings = settingsTable();
    // Each cell gets a marker first, so that a write to a cell outside the owned ones shows up in
    // the comparison below.
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 6; ++col)
            settings.setCell(col, row, "typed");
    }
    calend::SettingsSnapshot snapshot;
    snapshot.top = 12;
    // Storing doesn't apply the limits of reading: -3 is written as "-3", although readGeometry
    // would give 10 for it.
    snapshot.left = -3;
    snapshot.width = 650;
    snapshot.height = 574;
    snapshot.activePage = activePage;
    snapshot.calendarFontSize = 10;
    snapshot.textFontSize = "40"; // stored as typed
    snapshot.textFontName = "Arial";
    snapshot.autorun = false;
    snapshot.minimize = true;
    calend::storeSettings(settings, snapshot);

    // Indexed by row and then column, the reverse of the table's own calls. The owned cells are
    // the first five of row 0, the first three of row 1 and the first two of row 2; rows 3 to 5
    // have to stay as they were.
    const std::string owned[3][6] = {
        {"12", "-3", "650", "574", pageName, "typed"},
        {"10", "40", "Arial", "typed", "typed", "typed"},
        {"N", "S", "typed", "typed", "typed", "typed"},
    };
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 6; ++col)
            QCOMPARE(settings.cell(col, row), row < 3 ? owned[row][col] : std::string("typed"));
    }
}

void TestSettings::storePositionOnlyWhenKnown_data()
{
    QTest::addColumn<bool>("positionKnown");
    QTest::addColumn<std::string>("storedTop");
    QTest::addColumn<std::string>("storedLeft");
    QTest::addColumn<std::string>("top");
    QTest::addColumn<std::string>("left");

    // The snapshot holds top 0, left 0: what a Wayland client is told.
    QTest::newRow("known") << true << std::string("120") << std::string("100") << std::string("0")
                           << std::string("0");
    // With the position unknown, the zeros in the snapshot must not replace a place stored
    // earlier, so 120 and 100 stay.
    QTest::newRow("unknown keeps the stored place")
        << false << std::string("120") << std::string("100") << std::string("120") << std::string("100");
    QTest::newRow("unknown keeps empty cells empty")
        << false << std::string() << std::string() << std::string() << std::string();
    // The two cells are left alone rather than read and written back. Otherwise "abc" and "-5"
    // would come out as corrected numbers.
    QTest::newRow("unknown keeps what the user typed")
        << false << std::string("abc") << std::string("-5") << std::string("abc") << std::string("-5");
}

void TestSettings::storePositionOnlyWhenKnown()
{
    QFETCH(bool, positionKnown);
    QFETCH(std::string, storedTop);
    QFETCH(std::string, storedLeft);
    QFETCH(std::string, top);
    QFETCH(std::string, left);

    CellTable settings = settingsTable();
    settings.setCell(0, 0, storedTop);
    settings.setCell(1, 0, storedLeft);
    settings.setCell(2, 0, "400");
    settings.setCell(3, 0, "300");
    calend::SettingsSnapshot snapshot;
    snapshot.positionKnown = positionKnown;
    snapshot.width = 250;
    snapshot.height = 93;
    snapshot.activePage = Page::Notes;
    calend::storeSettings(settings, snapshot);

    QCOMPARE(settings.cell(0, 0), top);
    QCOMPARE(settings.cell(1, 0), left);
    // The size and the rest are written either way.
    QCOMPARE(settings.cell(2, 0), std::string("250"));
    QCOMPARE(settings.cell(3, 0), std::string("93"));
    QCOMPARE(settings.cell(4, 0), std::string("NOTAS"));
    // No calendar size was set in the snapshot, so this is its default of 8.
    QCOMPARE(settings.cell(0, 1), std::string("8"));
}

// A file with fewer columns and rows than the program uses keeps its values, and the cells added
// around them are empty.
void TestSettings::smallFileWidened()
{
    CellTable settings = settingsTable();
    // The counts are 3 columns and 2 rows. The text is split after a separator because a hex
    // escape takes in the hex digits that follow it: "\xA620" would be one escape too large for a
    // character.
    calend::parseTable(settings, "3\r\n2\r\n10\xA6"
                                 "20\xA6"
                                 "300\xA6\r\n4\xA6"
                                 "5\xA6"
                                 "6\xA6\r\n");
    // Widening comes after parsing, as the file's own counts are smaller than the size the
    // settings need.
    settings.setColCount(calend::kSettingsSize);
    settings.setRowCount(calend::kSettingsSize);

    QCOMPARE(settings.cell(2, 0), std::string("300"));
    QCOMPARE(settings.cell(2, 1), std::string("6"));
    // The file filled columns 0 to 2 of rows 0 and 1. Cells outside that block, such as column 3
    // of row 0 or column 0 of row 2, have to be empty.
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 6; ++col) {
            if (col >= 3 || row >= 2)
                QCOMPARE(settings.cell(col, row), std::string());
        }
    }
}

// These tests need no application object, so the main function is made without one.
QTEST_APPLESS_MAIN(TestSettings)
#include "test_settings.moc"
