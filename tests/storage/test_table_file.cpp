/*
 * Checks how a CellTable is read from and written to its text form: a line with the column count,
 * a line with the row count, then one line per row with a separator after each cell. Parsing and
 * formatting are tried on strings in memory, and GRA_TABELA and LER_TABELA then write and read
 * real files in temporary folders. Failures arrive as calend::Error, whose code and message are
 * both compared. A slot ending in _data supplies rows to the slot of the same name, which runs
 * once per row with fresh grids and folders, so no state passes between rows.
 */
#include "storage/cell_table.h"
#include "storage/cell_text.h"
#include "storage/errors.h"
#include "storage/table_file.h"
#include "storage/text_routines.h"
#include "test_strings.h"
#include "tests/support/platform.h"
#include "tests/support/read_only.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <QtTest>
#include <string>
#include <vector>

using calend::CellTable;

using Cells = std::vector<std::string>; // row by row

namespace {

// The separator byte is joined on with + instead of being typed inside the literals, because a
// hexadecimal escape swallows hex digits that follow it: "\xA6" directly before "agenda" would be
// read as one longer escape.
const std::string S = "\xA6";

// The cell at (col, row) lands at index row * colCount + col, so in a 2 x 3 grid the first cell of
// the second row is element 2. Expected lists must be written in that order.
Cells shownCells(const CellTable &grid)
{
    Cells cells;
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int col = 0; col < grid.colCount(); ++col)
            cells.emplace_back(grid.cell(col, row));
    }
    return cells;
}

// A 2 x 3 grid with old text in every cell, as a page's grid holds before a load.
CellTable usedGrid()
{
    CellTable grid(2, 3, 1);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 2; ++col)
            grid.setCell(col, row, "old");
    }
    return grid;
}

void writeBytes(const std::filesystem::path &file, const std::string &bytes)
{
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the caller goes on. Binary mode keeps Windows from turning "\r\n" into "\r\r\n".
    std::ofstream(file, std::ios::binary) << bytes;
}

} // namespace

class TestTableFile : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void millionRowsNeedNoStorage();
    void format();
    void roundTrip_data();
    void roundTrip();
    void writerRefusesWhatTheReaderRefuses_data();
    void writerRefusesWhatTheReaderRefuses();
    void fileErrors_data();
    void fileErrors();
};

void TestTableFile::parse_data()
{
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<bool>("fails"); // with "Invalid numeric input"
    // The expected size and cells are given for failing files too, since a refused file must leave
    // the grid in a known state.
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<Cells>("cells");

    // Every file is read into a 2 x 3 grid that holds "old" in each cell.
    const Cells untouched(6, "old");

    QTest::newRow("CR LF lines") << "2\r\n3\r\nT\xEDtulo" + S + "Sites" + S + "\r\nAgenda" + S +
                                        "agenda.xls" + S + "\r\nBusca" + S + "www.example.org" + S + "\r\n"
                                 << false << 2 << 3 << Cells{"T\xEDtulo",  "Sites", "Agenda",
                                                             "agenda.xls", "Busca", "www.example.org"};
    // No count at all is not an error: both counts fall back to 1 and the old text is gone. A
    // count line with unreadable text, such as "two" below, does fail.
    QTest::newRow("empty file") << std::string() << false << 1 << 1 << Cells{""};
    // Rows promised by the count but absent from the file come out empty, not with the "old" text
    // the grid held before.
    QTest::newRow("fewer row lines") << "2\r\n3\r\na" + S + "b" + S + "\r\n"
                                     << false << 2 << 3 << Cells{"a", "b", "", "", "", ""};
    QTest::newRow("no final line break")
        << "1\r\n2\r\nfirst" + S + "\r\nsecond" + S << false << 1 << 2 << Cells{"first", "second"};
    QTest::newRow("lines after the last row") << "1\r\n1\r\na" + S + "\r\nb" + S + "\r\n"
                                              << false << 1 << 1 << Cells{"a"};
    // A line without the separator byte is split at '#'. The next case has both, and there '#'
    // stays part of the text, so "a#b" is one cell.
    QTest::newRow("hashes as separators")
        << std::string("2\r\n1\r\nT\xEDtulo#Sites#\r\n") << false << 2 << 1 << Cells{"T\xEDtulo", "Sites"};
    QTest::newRow("hash beside a separator") << "2\r\n1\r\na#b" + S + "c" + S + "\r\n"
                                             << false << 2 << 1 << Cells{"a#b", "c"};
    // Three pieces meet a two-column grid: "a" and "b" are stored and "c" is dropped, not moved to
    // another row.
    QTest::newRow("separator inside a cell") << "2\r\n1\r\na" + S + "b" + S + "c" + S + "\r\n"
                                             << false << 2 << 1 << Cells{"a", "b"};
    QTest::newRow("hexadecimal counts") << "$2\r\n0x1\r\na" + S + "b" + S + "\r\n"
                                        << false << 2 << 1 << Cells{"a", "b"};
    QTest::newRow("hexadecimal after x") << "x1\r\n0X2\r\na" + S + "\r\nb" + S + "\r\n"
                                         << false << 1 << 2 << Cells{"a", "b"};
    QTest::newRow("plus sign") << "+2\r\n+1\r\na" + S + "b" + S + "\r\n"
                               << false << 2 << 1 << Cells{"a", "b"};
    // Blanks and empty lines before a count are skipped, and a blank ends the number, so "2
    // columns" reads as 2. Letters directly after the digits, as in "2x", are refused instead.
    QTest::newRow("blanks and words around counts")
        << "  2 columns\r\n\r\n\t1 row\r\na" + S + "b" + S + "\r\n"
        << false << 2 << 1 << Cells{"a", "b"};
    // The count is cut after 32 characters, all zeros here, so the final 2 is never seen. The
    // result is 0, which is raised to 1 column, and "y" then has no column to go to.
    QTest::newRow("only 32 characters of a count")
        << std::string(32, '0') + "2\r\n1\r\nx" + S + "y" + S + "\r\n"
        << false << 1 << 1 << Cells{"x"};
    QTest::newRow("zero columns") << "0\r\n1\r\na" + S + "b" + S + "\r\n" << false << 1 << 1 << Cells{"a"};
    // A row count below 1 is raised to 1, while a negative column count is an error, as the last
    // case of this table shows.
    QTest::newRow("negative rows") << "2\r\n-5\r\na" + S + "b" + S + "\r\n"
                                   << false << 2 << 1 << Cells{"a", "b"};
    QTest::newRow("LF only") << "2\n2\na" + S + "b" + S + "\nc" + S + "d" + S + "\n"
                             << false << 2 << 2 << Cells{"a", "b", "c", "d"};
    // A CR that does not belong to a line end vanishes without splitting the cell: "a\rb" becomes
    // "ab", and the doubled CR at the end adds nothing.
    QTest::newRow("lone CR dropped") << "2\r\n1\r\na\rb" + S + "c" + S + "\r\r\n"
                                     << false << 2 << 1 << Cells{"ab", "c"};
    // Ctrl-Z ends the file wherever it stands. The "c" before it is kept even though no separator
    // closes it, while "d" and the whole next line are lost.
    QTest::newRow("Ctrl-Z inside a row") << "2\r\n3\r\nab" + S + "c\x1A" + "d" + S + "\r\nlost" + S + "\r\n"
                                         << false << 2 << 3 << Cells{"ab", "c", "", "", "", ""};
    QTest::newRow("byte-order mark skipped") << "\xEF\xBB\xBF"
                                                "2\r\n1\r\na" +
                                                    S + "b" + S + "\r\n"
                                             << false << 2 << 1 << Cells{"a", "b"};
    // A mark is skipped at the very start of the file alone. The same three bytes inside a row are
    // ordinary text and must come back as the cell.
    QTest::newRow("byte-order mark, LF lines") << "\xEF\xBB\xBF"
                                                  "1\n1\n\xEF\xBB\xBF" +
                                                      S + "\n"
                                               << false << 1 << 1 << Cells{"\xEF\xBB\xBF"};
    QTest::newRow("byte-order mark alone") << std::string("\xEF\xBB\xBF") << false << 1 << 1 << Cells{""};
    // The column count before the Ctrl-Z still counts, but the 5 after it is beyond the end of the
    // file, so the row count falls back to 1.
    QTest::newRow("Ctrl-Z after the column count") << std::string("2\x1A\r\n5\r\na") + S + "b" + S + "\r\n"
                                                   << false << 2 << 1 << Cells{"", ""};
    QTest::newRow("Ctrl-Z after blanks in a count line")
        << std::string("2 \x1A\r\n5\r\n") << false << 2 << 1 << Cells{"", ""};
    QTest::newRow("Ctrl-Z after the CR of a row") << "1\r\n2\r\na" + S + "\r\x1A\nb" + S + "\r\n"
                                                  << false << 1 << 2 << Cells{"a", ""};
    // The Ctrl-Z comes after 40 ordinary bytes, so finding it must not depend on its being near
    // the start of the row. The 40 bytes before it are still stored as a cell.
    QTest::newRow("Ctrl-Z far into a long row")
        << "1\r\n2\r\n" + std::string(40, 'x') + "\x1A" + std::string(40, 'y') + S + "\r\nb" + S + "\r\n"
        << false << 1 << 2 << Cells{std::string(40, 'x'), ""};
    QTest::newRow("lone CR far into a long row")
        << "1\r\n1\r\n" + std::string(20, 'a') + "\r" + std::string(20, 'b') + S + "\r\n"
        << false << 1 << 1 << Cells{std::string(20, 'a') + std::string(20, 'b')};
    QTest::newRow("Ctrl-Z before the row count") << std::string("2\r\n\x1A"
                                                                "5\r\n")
                                                 << false << 2 << 1 << Cells{"", ""};

    QTest::newRow("column count not a number") << std::string("two\r\n1\r\n") << true << 2 << 3 << untouched;
    QTest::newRow("digits then letters") << std::string("2x\r\n1\r\n") << true << 2 << 3 << untouched;
    // Hexadecimal 80000000 is 2147483648, one more than a signed 32-bit integer can hold. It has
    // to be refused, not wrapped to a negative number.
    QTest::newRow("hexadecimal out of range")
        << std::string("$80000000\r\n1\r\n") << true << 2 << 3 << untouched;
    QTest::newRow("sign alone") << std::string("-\r\n1\r\n") << true << 2 << 3 << untouched;
    // The column count is set before the row count is found wanting.
    QTest::newRow("row count not a number")
        << std::string("1\r\nmany\r\n") << true << 1 << 3 << Cells{"old", "old", "old"};
    QTest::newRow("more than 400 columns") << std::string("401\r\n1\r\n") << true << 2 << 3 << untouched;
    // Both counts are bad and the error is the same for either, but the grid keeping 2 columns
    // shows that 401 was never applied, unlike the 1 in the "many" case above.
    QTest::newRow("too many columns, bad rows")
        << std::string("401\r\nmany\r\n") << true << 2 << 3 << untouched;
    QTest::newRow("more than a million rows")
        << std::string("2\r\n1000001\r\n") << true << 2 << 3 << untouched;
    // The first mark is skipped and the second becomes part of the count line, which is then no
    // number.
    QTest::newRow("byte-order mark twice") << std::string("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                          "1\r\n1\r\n")
                                           << true << 2 << 3 << untouched;
    QTest::newRow("byte-order mark after blanks") << std::string(" \xEF\xBB\xBF"
                                                                 "1\r\n1\r\n")
                                                  << true << 2 << 3 << untouched;
    QTest::newRow("negative column count") << std::string("-1\r\n1\r\nx\r\n") << true << 2 << 3 << untouched;
}

void TestTableFile::parse()
{
    QFETCH(std::string, bytes);
    QFETCH(bool, fails);
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(Cells, cells);

    CellTable grid = usedGrid();
    // Both outcomes are pinned down: returning normally fails the test if an error was due, and
    // throwing fails it if none was.
    try {
        calend::parseTable(grid, bytes);
        QVERIFY(!fails);
    } catch (const calend::Error &error) {
        QVERIFY(fails);
        QCOMPARE(error.code(), int(calend::kInvalidNumericInput));
        QCOMPARE(std::string(error.what()), std::string("Invalid numeric input"));
    }
    // These checks run after a refused file as well, which is how the untouched and half-changed
    // grids are verified.
    QCOMPARE(grid.colCount(), cols);
    QCOMPARE(grid.rowCount(), rows);
    QCOMPARE(shownCells(grid), cells);
    // What the reader stores needs no filtering: setCell would store the same.
    for (const std::string &cell : shownCells(grid))
        QVERIFY(calend::isCellText(cell));
}

// The row count is the largest one accepted, but a single row has text. Storage has to follow the
// rows that hold something, or a tiny file could demand memory for a million rows.
void TestTableFile::millionRowsNeedNoStorage()
{
    CellTable grid(2, 2, 1);
    calend::parseTable(grid, "2\r\n1000000\r\na" + S + "b" + S + "\r\n");
    QCOMPARE(grid.rowCount(), 1'000'000);
    QCOMPARE(grid.storedRowCount(), 1);
}

void TestTableFile::format()
{
    CellTable grid(2, 3, 1);
    grid.setCell(0, 0, "T\xEDtulo");
    grid.setCell(1, 0, "Sites");
    grid.setCell(0, 1, "Agenda");
    grid.setCell(1, 1, "agenda.xls");
    // Column 2 lies outside a grid of two columns, so this text must not reach the output below.
    grid.setCell(2, 1, "hidden");
    // The third row was never set, yet it is written as two bare separators, so the number of row
    // lines still matches the row count.
    QCOMPARE(calend::formatTable(grid), "2\r\n3\r\nT\xEDtulo" + S + "Sites" + S + "\r\nAgenda" + S +
                                            "agenda.xls" + S + "\r\n" + S + S + "\r\n");
}

void TestTableFile::roundTrip_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<Cells>("cells");

    // The '#' in the last address must survive, which works because the line also holds the
    // separator byte.
    QTest::newRow("sites list") << 2 << 3 << Cells{"T\xEDtulo",  "Sites", "Agenda",
                                                   "agenda.xls", "Busca", "https://www.example.org/?q=a#b"};
    QTest::newRow("blanks and empty cells") << 2 << 2 << Cells{" a ", "", "", "\t"};
    QTest::newRow("one empty cell") << 1 << 1 << Cells{""};
    QTest::newRow("settings") << 6 << 2 << Cells{"10", "10", "650",           "574", "SITES", "",
                                                 "8",  "10", "MS Sans Serif", "",    "",      "typed"};
}

void TestTableFile::roundTrip()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(Cells, cells);

    CellTable written(cols, rows, 1);
    // Turns the flat index back into a position, the reverse of shownCells: with 6 columns, index
    // 8 is column 2 of row 1, "MS Sans Serif".
    for (int i = 0; i < cols * rows; ++i)
        written.setCell(i % cols, i / cols, cells[static_cast<std::size_t>(i)]);
    QTemporaryDir folder;
    const std::filesystem::path file = folder.filePath("CALENDARIO_SITES.TXT").toStdString();
    calend::GRA_TABELA(written, file);

    // The starting size matches none of the cases, so the right size afterwards can come only from
    // the file. The 6 x 2 case has to add columns and remove rows at once.
    CellTable read(5, 5, 1);
    calend::LER_TABELA(read, file);
    QCOMPARE(read.colCount(), cols);
    QCOMPARE(read.rowCount(), rows);
    QCOMPARE(shownCells(read), cells);
}

void TestTableFile::writerRefusesWhatTheReaderRefuses_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("fits");

    // The limits are tested one dimension at a time, with 2 in the other. That keeps the grids
    // small and still leaves a row 1 for the cell set in the test.
    QTest::newRow("most columns") << calend::kMaxTableColumns << 2 << true;
    QTest::newRow("most rows") << 2 << calend::kMaxTableRows << true;
    QTest::newRow("one column too many") << calend::kMaxTableColumns + 1 << 2 << false;
    QTest::newRow("one row too many") << 2 << calend::kMaxTableRows + 1 << false;
}

void TestTableFile::writerRefusesWhatTheReaderRefuses()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(bool, fits);

    QCOMPARE(calend::fitsTableFile(cols, rows), fits);
    CellTable grid(cols, rows, 1);
    grid.setCell(0, 1, "x");
    // A size that fits must survive formatting and parsing at the very limit, including the
    // position of its one filled cell.
    if (fits) {
        CellTable read(1, 1, 0);
        calend::parseTable(read, calend::formatTable(grid));
        QCOMPARE(read.colCount(), cols);
        QCOMPARE(read.rowCount(), rows);
        QCOMPARE(read.cell(0, 1), std::string("x"));
        return;
    }

    QTemporaryDir folder;
    const std::filesystem::path file = folder.filePath("CALENDARIO_SITES.TXT").toStdString();
    // Known contents are put in place first, so that a refused write that had already truncated or
    // replaced the file would show up below.
    writeBytes(file, "1\r\n1\r\nkept" + S + "\r\n");
    for (bool toFile : {false, true}) {
        try {
            if (toFile)
                calend::GRA_TABELA(grid, file);
            else
                calend::formatTable(grid);
            QFAIL("no error");
        } catch (const calend::Error &error) {
            QCOMPARE(error.code(), int(calend::kInvalidNumericInput));
            QCOMPARE(std::string(error.what()), std::string("Invalid numeric input"));
        }
    }
    // Nothing written: the old file is whole and no other file appeared.
    std::ifstream in(file, std::ios::binary);
    QCOMPARE(std::string(std::istreambuf_iterator<char>(in), {}), "1\r\n1\r\nkept" + S + "\r\n");
    // Hidden files are counted too, so a leftover temporary file whose name starts with a dot
    // would not go unnoticed.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TestTableFile::fileErrors_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("writing");
    QTest::addColumn<int>("code");
    QTest::addColumn<std::string>("message");

    // This situation matches no branch in fileErrors, so the file is simply never created.
    QTest::newRow("missing file") << "missing" << false << 2 << std::string("File not found");
    // Windows tells a missing folder from a missing file.
    if (onWindows())
        QTest::newRow("missing folder, reading (Windows)")
            << "no folder" << false << 3 << std::string("Invalid filename");
    else
        QTest::newRow("missing folder, reading (POSIX)")
            << "no folder" << false << 2 << std::string("File not found");
    // Writing reports a missing folder with code 3 on both platforms, unlike reading, where POSIX
    // gives 2.
    QTest::newRow("missing folder, writing") << "no folder" << true << 3 << std::string("Invalid filename");
    QTest::newRow("read-only folder") << "read-only" << true << 5 << std::string("File access denied");
    QTest::newRow("folder in the file's place, reading")
        << "folder" << false << 5 << std::string("File access denied");
    QTest::newRow("folder in the file's place, writing")
        << "folder" << true << 5 << std::string("File access denied");
}

void TestTableFile::fileErrors()
{
    QFETCH(QString, situation);
    QFETCH(bool, writing);
    QFETCH(int, code);
    QFETCH(std::string, message);

    QTemporaryDir folder;
    std::filesystem::path file = folder.filePath("CALENDARIO_EXEC.TXT").toStdString();
    // Declared outside the branch so that it lasts until the load or save has been tried, and
    // after the temporary folder so that it is destroyed before that folder is removed.
    std::optional<ReadOnly> readOnly;
    if (situation == "no folder") {
        file = folder.filePath("CALEND/CALENDARIO_EXEC.TXT").toStdString();
    } else if (situation == "folder") {
        std::filesystem::create_directory(file);
        // The file inside keeps the folder from being empty, so a plain remove could not clear it
        // out of the way of a save.
        writeBytes(file / "inside.txt", "keep");
    } else if (situation == "read-only") {
        readOnly.emplace(folder.path());
        if (!readOnly->holds())
            QSKIP(readOnly->whyNot());
    }

    CellTable grid(2, 2, 1);
    grid.setCell(0, 0, "x");
    try {
        if (writing)
            calend::GRA_TABELA(grid, file);
        else
            calend::LER_TABELA(grid, file);
        QFAIL("no error");
    } catch (const calend::Error &error) {
        QCOMPARE(error.code(), code);
        QCOMPARE(std::string(error.what()), message);
    }
    // A failed load must leave the grid as it was, so the caller still has its old text to show.
    QCOMPARE(grid.cell(0, 0), std::string("x"));
}

QTEST_GUILESS_MAIN(TestTableFile)
#include "test_table_file.moc"
