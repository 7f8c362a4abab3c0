/*
 * Pins down how a grid's cells are stored, which cells outlive a change of its size, and what its
 * view is told and when. Text goes in by cell, by row text or as separated fields, and is read
 * back by cell or as a whole row. Cells outside the current counts stay stored but hidden, so many
 * tests read past the shown columns. A recorder logs notifications and select actions in one
 * string, which makes their order part of the expected result. Rows loaded from a shared text may
 * point into its bytes, and several tests check that edits, copies and moved rows respect this.
 */
#include "storage/cell_table.h"
#include "storage/errors.h"
#include "test_strings.h"

#include <QtTest>
#include <string>
#include <vector>

using calend::CellTable;

using Cells = std::vector<std::string>;

namespace {

// Writes the select action's calls and the listener's notifications into one log,
// so a test sees their order.
class Recorder : public CellTable::Listener
{
public:
    // The table keeps a pointer to this recorder from here on, so the table must not be changed
    // after the recorder is gone. Tests create it after filling the grid and selecting, which
    // keeps the setup out of the log.
    explicit Recorder(CellTable &table)
    {
        table.setListener(this);
        table.setSelectAction([this](int col, int row) { add(QString("action %1,%2").arg(col).arg(row)); });
    }

    // Events in the order they came, joined by "; ". It stays empty when nothing was sent, which
    // is what tests of calls without effect compare with.
    QString log;

    void countsAboutToChange(int newCols, int newRows) override
    {
        add(QString("about %1x%2").arg(newCols).arg(newRows));
    }
    void countsChanged(int oldCols, int oldRows) override
    {
        add(QString("changed from %1x%2").arg(oldCols).arg(oldRows));
    }
    void aboutToReset() override { add("about to reset"); }
    void reset() override { add("reset"); }
    void cellsChanged(int firstRow, int lastRow) override
    {
        add(QString("cells %1-%2").arg(firstRow).arg(lastRow));
    }
    void currentChanged(int col, int row) override { add(QString("current %1,%2").arg(col).arg(row)); }
    void fixedRowsChanged() override { add("fixed"); }
    void rowAboutToBeInserted(int row) override { add(QString("about to insert %1").arg(row)); }
    void rowInserted(int row) override { add(QString("inserted %1").arg(row)); }
    void rowAboutToBeRemoved(int row) override { add(QString("about to remove %1").arg(row)); }
    void rowRemoved(int row) override { add(QString("removed %1").arg(row)); }

private:
    void add(const QString &event) { log += log.isEmpty() ? event : "; " + event; }
};

} // namespace

class TestCellTable : public QObject
{
    Q_OBJECT

private slots:
    void newGrid_data();
    void newGrid();
    void counts_data();
    void counts();
    void hiddenCellsComeBack();
    void select_data();
    void select();
    void rowText();
    void setRowText_data();
    void setRowText();
    void clearRowEmptiesHiddenCells();
    void batchSendsOneReset();
    void setRowCells();
    void storedTextSizeFollowsChanges();
    void setRowFields_data();
    void setRowFields();
    void loadedRowsStayInTheSharedText();
    void appendRowLine_data();
    void appendRowLine();
    void longRows();
    void rowTextMayHoldSeparators();
    void copyIsIndependent();
    void removeRow_data();
    void removeRow();
    void insertRow();
    void removedLongRowKeepsItsNeighbours();
};

void TestCellTable::newGrid_data()
{
    QTest::addColumn<int>("fixedRows");
    QTest::newRow("list with a heading") << 1;
    QTest::newRow("no heading") << 0;
}

void TestCellTable::newGrid()
{
    QFETCH(int, fixedRows);

    // The first current cell is in column 0 just below the fixed rows: row 1 with a heading, row 0
    // without.
    const CellTable table(2, 2, fixedRows);
    QCOMPARE(table.currentCol(), 0);
    QCOMPARE(table.currentRow(), fixedRows);

    // Without arguments the grid is 5 x 5 with one fixed row.
    const CellTable designed;
    QCOMPARE(designed.colCount(), 5);
    QCOMPARE(designed.rowCount(), 5);
    QCOMPARE(designed.fixedRows(), 1);
}

void TestCellTable::counts_data()
{
    QTest::addColumn<int>("fixedRows");
    QTest::addColumn<int>("selectCol"); // the cell selected before the change
    QTest::addColumn<int>("selectRow");
    QTest::addColumn<bool>("columns"); // which count changes
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("expectedCount");
    QTest::addColumn<int>("expectedFixed");
    QTest::addColumn<int>("expectedCol");
    QTest::addColumn<int>("expectedRow");
    // The about event carries the new counts and the changed event the old ones, so "about 5x1;
    // changed from 5x5" is one change from 5 rows to 1.
    QTest::addColumn<QString>("expectedLog");

    // Every grid starts with 5 columns and 5 rows.
    QTest::newRow("rows below 1") << 0 << 0 << 0 << false << -3 << 1 << 0 << 0 << 0
                                  << "about 5x1; changed from 5x5";
    QTest::newRow("columns below 1") << 0 << 0 << 0 << true << 0 << 1 << 0 << 0 << 0
                                     << "about 1x5; changed from 5x5";
    QTest::newRow("same count, nothing") << 1 << 2 << 3 << false << 5 << 5 << 1 << 2 << 3 << "";
    QTest::newRow("same column count") << 0 << 0 << 0 << true << 5 << 5 << 0 << 0 << 0 << "";
    // Fixed rows must stay fewer than the rows, so going down to 1 row lowers them from 1 to 0.
    // The current cell then goes to 0,0 before the counts change, and the select action does not
    // run.
    QTest::newRow("fixed rows lowered, no action")
        << 1 << 2 << 3 << false << 1 << 1 << 0 << 0 << 0 << "fixed; current 0,0; about 5x1; changed from 5x5";
    // A count of 0 is raised to 1 first, so the result is the same as for 1.
    QTest::newRow("fixed rows lowered by 0")
        << 1 << 0 << 1 << false << 0 << 1 << 0 << 0 << 0 << "fixed; current 0,0; about 5x1; changed from 5x5";
    // Row 4 is gone when 3 rows remain, so the current cell moves to row 2 and keeps column 2.
    // This happens after the counts have changed, with the action before the view's notification.
    QTest::newRow("row gone, moves to last row") << 1 << 2 << 4 << false << 3 << 3 << 1 << 2 << 2
                                                 << "about 5x3; changed from 5x5; action 2,2; current 2,2";
    QTest::newRow("column gone, moves to last column")
        << 0 << 4 << 1 << true << 2 << 2 << 0 << 1 << 1
        << "about 2x5; changed from 5x5; action 1,1; current 1,1";
    QTest::newRow("current still inside")
        << 1 << 1 << 2 << false << 3 << 3 << 1 << 1 << 2 << "about 5x3; changed from 5x5";
    QTest::newRow("growing leaves current")
        << 1 << 4 << 4 << false << 10 << 10 << 1 << 4 << 4 << "about 5x10; changed from 5x5";
}

void TestCellTable::counts()
{
    QFETCH(int, fixedRows);
    QFETCH(int, selectCol);
    QFETCH(int, selectRow);
    QFETCH(bool, columns);
    QFETCH(int, count);
    QFETCH(int, expectedCount);
    QFETCH(int, expectedFixed);
    QFETCH(int, expectedCol);
    QFETCH(int, expectedRow);
    QFETCH(QString, expectedLog);

    CellTable table(5, 5, fixedRows);
    // Selected before the recorder exists, as this selection would otherwise start the log.
    table.selectCell(selectCol, selectRow);
    Recorder recorder(table);

    if (columns)
        table.setColCount(count);
    else
        table.setRowCount(count);

    QCOMPARE(columns ? table.colCount() : table.rowCount(), expectedCount);
    // Changing one count must leave the other at 5.
    QCOMPARE(columns ? table.rowCount() : table.colCount(), 5);
    QCOMPARE(table.fixedRows(), expectedFixed);
    QCOMPARE(table.currentCol(), expectedCol);
    QCOMPARE(table.currentRow(), expectedRow);
    QCOMPARE(recorder.log, expectedLog);
}

void TestCellTable::hiddenCellsComeBack()
{
    CellTable table(3, 5, 0);
    table.setCell(2, 4, "kept");
    table.setRowCount(2);
    table.setColCount(1);
    // Cell (2, 4) now lies outside both counts, yet its text can still be read: lowering a count
    // hides cells and deletes nothing.
    QCOMPARE(table.cell(2, 4), std::string("kept"));

    // Counts alone never allocate rows.
    table.setRowCount(1'000'000);
    table.setColCount(3);
    QCOMPARE(table.cell(2, 4), std::string("kept"));
    // A row that was never stored reads as empty text and is no error.
    QCOMPARE(table.cell(2, 999'999), std::string());
    // Row 4 is the last one that holds text, so rows 0 to 4 are stored, whatever the row count
    // says.
    QCOMPARE(table.storedRowCount(), 5);
}

void TestCellTable::select_data()
{
    QTest::addColumn<bool>("wholeRow"); // selectRow, or selectCell
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("expectedLog");

    // The grid is 3 x 4 with (1, 2) current.
    QTest::newRow("row") << true << 0 << 3 << false << "action 1,3; current 1,3";
    QTest::newRow("current row again") << true << 0 << 2 << false << "";
    QTest::newRow("row below range") << true << 0 << -1 << true << "";
    QTest::newRow("row past range") << true << 0 << 4 << true << "";
    // Fixed rows can be selected by a call; only positions outside the grid are refused.
    QTest::newRow("fixed row") << true << 0 << 0 << false << "action 1,0; current 1,0";
    QTest::newRow("cell") << false << 2 << 0 << false << "action 2,0; current 2,0";
    QTest::newRow("current cell again") << false << 1 << 2 << false << "";
    QTest::newRow("other column, same row") << false << 0 << 2 << false << "action 0,2; current 0,2";
    QTest::newRow("column past range") << false << 3 << 2 << true << "";
    QTest::newRow("cell row past range") << false << 1 << 4 << true << "";
}

void TestCellTable::select()
{
    QFETCH(bool, wholeRow);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(bool, fails);
    QFETCH(QString, expectedLog);

    CellTable table(3, 4, 1);
    table.selectCell(1, 2);
    Recorder recorder(table);

    try {
        if (wholeRow)
            table.selectRow(row);
        else
            table.selectCell(col, row);
        // Reached only if the selection did not throw, so a row that expects a failure must not
        // get here.
        QVERIFY(!fails);
    } catch (const calend::Error &error) {
        QVERIFY(fails);
        QCOMPARE(std::string(error.what()), std::string("Grid index out of range"));
    }
    // Checked on both paths: a refused selection must run no action and send no notification.
    QCOMPARE(recorder.log, expectedLog);
}

void TestCellTable::rowText()
{
    CellTable table(3, 2, 0);
    table.setCell(0, 1, "a");
    table.setCell(2, 1, "c");
    table.setCell(3, 1, "hidden");
    // Each shown cell is followed by CR LF, the last and the empty ones too. The text in column 3
    // is left out because the grid shows only columns 0 to 2.
    QCOMPARE(table.rowText(1), std::string("a\r\n\r\nc\r\n"));
    // A row that holds nothing still gives one break for each shown column.
    QCOMPARE(table.rowText(0), std::string("\r\n\r\n\r\n"));
}

void TestCellTable::setRowText_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<Cells>("expected"); // cells 0 to 4 of the row; the grid shows 3 columns

    QTest::newRow("CR LF lines") << std::string("a\r\nb\r\nc") << Cells{"a", "b", "c", "", ""};
    QTest::newRow("lone CR and LF") << std::string("a\rb\nc") << Cells{"a", "b", "c", "", ""};
    // A break at the end closes the last line and starts no new one, so cell 1 is empty and does
    // not get the space of an empty line.
    QTest::newRow("final break") << std::string("a\r\n") << Cells{"a", "", "", "", ""};
    // An empty line becomes one space, which keeps it apart from a cell that got no line at all.
    QTest::newRow("empty line is a space") << std::string("a\r\n\r\nc") << Cells{"a", " ", "c", "", ""};
    QTest::newRow("two CRs") << std::string("a\r\rb") << Cells{"a", " ", "b", "", ""};
    QTest::newRow("only a break") << std::string("\r\n") << Cells{" ", "", "", "", ""};
    // The length of 6 is needed because a string built from the bare literal would itself stop at
    // the NUL and never test it.
    QTest::newRow("NUL ends the text") << std::string("a\0b\r\nc", 6) << Cells{"a", "", "", "", ""};
    // "d" and "e" do not land in the hidden cells 3 and 4; those are emptied like the rest of the
    // old row.
    QTest::newRow("lines past the columns dropped")
        << std::string("a\nb\nc\nd\ne") << Cells{"a", "b", "c", "", ""};
    QTest::newRow("empty text") << std::string() << Cells{"", "", "", "", ""};
}

void TestCellTable::setRowText()
{
    QFETCH(std::string, text);
    QFETCH(Cells, expected);

    CellTable table(3, 3, 0);
    // Two more cells than the grid shows are filled, to see that the hidden ones lose their old
    // text too.
    for (int col = 0; col < 5; ++col)
        table.setCell(col, 1, "old");
    Recorder recorder(table);

    table.setRowText(1, text);
    for (int col = 0; col < 5; ++col)
        QCOMPARE(table.cell(col, 1), expected[static_cast<std::size_t>(col)]);
    // The whole row counts as one change, not one for each cell.
    QCOMPARE(recorder.log, QString("cells 1-1"));
}

void TestCellTable::clearRowEmptiesHiddenCells()
{
    CellTable table(2, 3, 0);
    table.setCell(0, 2, "a");
    table.setCell(4, 2, "hidden");
    table.setCell(0, 1, "other row");
    table.clearRow(2);
    QCOMPARE(table.cell(0, 2), std::string());
    // Clearing reaches past the 2 shown columns, unlike setRowCells() and setRowFields(), which
    // keep hidden cells.
    QCOMPARE(table.cell(4, 2), std::string());
    QCOMPARE(table.cell(0, 1), std::string("other row"));
}

void TestCellTable::batchSendsOneReset()
{
    CellTable table(2, 5, 1);
    table.selectCell(1, 4);
    Recorder recorder(table);
    {
        CellTable::BatchUpdate outer(table);
        // Batches nest: the inner one ends first, and its end must not send a reset of its own.
        CellTable::BatchUpdate inner(table);
        // Going down to 2 rows takes away the current row 4, so the current cell moves to (1, 1).
        // The changes of count, current cell and text are all covered by the one reset.
        table.setRowCount(2);
        table.setCell(0, 1, "x");
    }
    // The select action is program logic and still runs; the view only hears the reset.
    QCOMPARE(recorder.log, QString("about to reset; action 1,1; reset"));
    QCOMPARE(table.currentRow(), 1);
}

void TestCellTable::setRowCells()
{
    CellTable table(3, 4, 0);
    table.setCell(2, 1, "old");
    table.setCell(4, 1, "hidden");
    const std::string_view texts[] = {"a", "", ""};
    table.setRowCells(1, texts);
    QCOMPARE(table.cell(0, 1), std::string("a"));
    // An empty text among those given clears its cell; "old" does not stay.
    QCOMPARE(table.cell(2, 1), std::string());
    QCOMPARE(table.cell(4, 1), std::string("hidden")); // only the given cells change

    // Empty texts for a row that holds nothing store nothing.
    const std::string_view empty[] = {"", "", ""};
    table.setRowCells(3, empty);
    // Rows 0 and 1 are stored because row 1 holds text. Storing the empty row 3 would have made it
    // 4.
    QCOMPARE(table.storedRowCount(), 2);
}

void TestCellTable::storedTextSizeFollowsChanges()
{
    CellTable table(2, 6, 0);
    table.setCell(0, 0, "abc");
    table.setCell(3, 5, "hidden");
    // Hidden text counts too: 3 bytes of "abc" and 6 of "hidden".
    QCOMPARE(table.storedTextSize(), std::size_t(9));
    table.setCell(0, 0, "");
    QCOMPARE(table.storedTextSize(), std::size_t(6));
    // The third line "y" has no column in this grid of 2 and is dropped.
    table.setRowText(5, "x\r\n\r\ny"); // "x" and " "; the hidden cell is emptied
    QCOMPARE(table.storedTextSize(), std::size_t(2));
    const std::string_view texts[] = {"ab", "c"};
    table.setRowCells(1, texts);
    // The 2 bytes of row 5 and the 3 of "ab" and "c"; separators between cells are not counted.
    QCOMPARE(table.storedTextSize(), std::size_t(5));
    table.clearRow(5);
    table.clearRow(1);
    QCOMPARE(table.storedTextSize(), std::size_t(0));
}

namespace {

// Joined at run time, the byte cannot merge with a following letter, as it would in a literal such
// as "\xA6" directly before "b".
const std::string S(1, '\xA6'); // the separator byte

// Cells 0 to 4 of a row, as strings.
Cells rowOf(const CellTable &table, int row)
{
    Cells cells;
    for (int col = 0; col < 5; ++col)
        cells.emplace_back(table.cell(col, row));
    return cells;
}

} // namespace

void TestCellTable::setRowFields_data()
{
    QTest::addColumn<std::string>("fields");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("hidden"); // the row holds a hidden cell 4 beforehand
    QTest::addColumn<Cells>("expected");

    // A grid of 3 columns whose row 1 holds "old" in its shown cells.
    const std::string ended = "a" + S + "b" + S + "c" + S;
    // Without its final separator the text still holds 3 fields, so both forms must give the same
    // cells.
    const std::string open = ended.substr(0, ended.size() - 1);
    // With one field for three columns, the "old" texts in cells 1 and 2 must go as well.
    const std::string fewer = "a" + S;
    const std::string empty = S + S;
    const std::string between = "a" + S + S + "c";
    // Each case runs with and without text in cell 4, which lies outside the 3 columns and must
    // survive the new fields.
    for (const bool hidden : {false, true}) {
        const std::string h = hidden ? "hidden" : "";
        const char *tag = hidden ? ", hidden cell kept" : "";
        QTest::addRow("each field ended%s", tag) << ended << 3 << hidden << Cells{"a", "b", "c", "", h};
        QTest::addRow("last field open%s", tag) << open << 3 << hidden << Cells{"a", "b", "c", "", h};
        QTest::addRow("fewer fields%s", tag) << fewer << 1 << hidden << Cells{"a", "", "", "", h};
        QTest::addRow("no fields%s", tag) << std::string() << 0 << hidden << Cells{"", "", "", "", h};
        QTest::addRow("empty fields%s", tag) << empty << 2 << hidden << Cells{"", "", "", "", h};
        QTest::addRow("empty field in between%s", tag)
            << between << 3 << hidden << Cells{"a", "", "c", "", h};
    }
}

void TestCellTable::setRowFields()
{
    QFETCH(std::string, fields);
    QFETCH(int, count);
    QFETCH(bool, hidden);
    QFETCH(Cells, expected);

    // The same fields from inside a shared text (kept in place) and from elsewhere (copied).
    for (const bool shared : {true, false}) {
        CellTable table(3, 3, 0);
        for (int col = 0; col < 3; ++col)
            table.setCell(col, 1, "old");
        if (hidden)
            table.setCell(4, 1, "hidden");
        Recorder recorder(table);
        {
            // The shared text ends with this block, before the cells are read, so the row must by
            // then hold or keep alive the bytes it needs.
            const CellTable::SharedText text(table, calend::ByteBuffer("2\r\n" + fields + "\r\n"));
            // The 3 bytes skipped are "2\r\n", which puts the fields in the middle of the shared
            // text like a row in a loaded file.
            const std::string_view source = shared ? text.text().substr(3, fields.size()) : fields;
            table.setRowFields(1, source, count);
        }
        QCOMPARE(rowOf(table, 1), expected);
        QCOMPARE(recorder.log, QString("cells 1-1"));
        // Only the bytes of the cells count, so the stored size must be the same for the kept and
        // the copied fields, whatever separators came with them.
        std::size_t textSize = 0;
        for (const std::string &cell : expected)
            textSize += cell.size();
        QCOMPARE(table.storedTextSize(), textSize);
    }
}

void TestCellTable::loadedRowsStayInTheSharedText()
{
    CellTable table(2, 3, 1);
    std::string_view held;
    {
        const CellTable::SharedText text(
            table, calend::ByteBuffer("a" + S + "b" + S + "\r\nc" + S + "d" + S + "\r\n"));
        held = text.text();
        // The bytes are a, separator, b, separator, CR, LF, c, separator, d, separator. The first
        // row is therefore 4 bytes from 0 and the second 4 bytes from 6, each without its line
        // break.
        table.setRowFields(0, held.substr(0, 4), 2);
        table.setRowFields(1, held.substr(6, 4), 2);
    }
    // No copy: the cells are views into the bytes handed over, which the rows keep.
    QVERIFY(table.cell(1, 1).data() == held.data() + 8);
    QCOMPARE(table.cell(0, 0), std::string("a"));
    QCOMPARE(table.cell(1, 1), std::string("d"));
    // An edit moves its row out and leaves the other row where it was.
    table.setCell(0, 0, "x");
    // The edit of cell 0 must carry "b" along when the row moves out of the shared text.
    QCOMPARE(rowOf(table, 0), (Cells{"x", "b", "", "", ""}));
    QVERIFY(table.cell(0, 1).data() == held.data() + 6);
    QCOMPARE(table.storedTextSize(), std::size_t(4));
}

void TestCellTable::appendRowLine_data()
{
    QTest::addColumn<QString>("row"); // how row 1 is filled
    QTest::addColumn<std::string>("line");

    // Three columns give three separators even when the row holds nothing, so each written line
    // has a place for each shown column.
    QTest::newRow("nothing stored") << "none" << S + S + S;
    QTest::newRow("edited cell") << "edit" << S + "b" + S + S;
    // Two fields without a final separator are completed to three: one separator closes "b" and
    // another stands for the empty third cell.
    QTest::newRow("loaded, last field open") << "open"
                                             << "a" + S + "b" + S + S;
    QTest::newRow("hidden cells left out") << "hidden"
                                           << "a" + S + S + "c" + S;
    // A separator inside a cell is written as it is. The cells "a\xA6" "b", "c" and an empty one
    // therefore give four separators and not three.
    QTest::newRow("row text holding a separator") << "separator"
                                                  << "a" + S + "b" + S + "c" + S + S;
}

void TestCellTable::appendRowLine()
{
    QFETCH(QString, row);
    QFETCH(std::string, line);

    CellTable table(3, 3, 0);
    if (row == "edit") {
        table.setCell(1, 1, "b");
    } else if (row == "open") {
        const std::string fields = "a" + S + "b";
        table.setRowFields(1, fields, 2);
    } else if (row == "hidden") {
        table.setCell(0, 1, "a");
        table.setCell(2, 1, "c");
        table.setCell(5, 1, "hidden");
    } else if (row == "separator") {
        table.setRowText(1, "a" + S + "b\r\nc");
    }
    // Text already in the string shows that the line is added at its end and does not replace it.
    std::string out = "start";
    table.appendRowLine(1, out);
    QCOMPARE(out, "start" + line);
}

void TestCellTable::longRows()
{
    // Rows past some size keep where their cells end; a cell of them reads as any other.
    const std::string big(200'000, 'x');
    CellTable table(3, 3, 0);
    table.setCell(0, 1, "a");
    table.setCell(1, 1, big);
    table.setCell(2, 1, "c");
    // The cell after the long one is the telling part: finding "c" needs the right end for "b"'s
    // column, 200,000 bytes further on.
    QCOMPARE(rowOf(table, 1), (Cells{"a", big, "c", "", ""}));
    QCOMPARE(table.storedTextSize(), big.size() + 2);

    const std::string fields = big + S + "b" + S + "c";
    {
        const CellTable::SharedText text(table, calend::ByteBuffer(fields));
        table.setRowFields(2, text.text(), 3);
    }
    QCOMPARE(rowOf(table, 2), (Cells{big, "b", "c", "", ""}));
    std::string line;
    table.appendRowLine(2, line);
    // The fields came in without a final separator, and the written line adds it.
    QCOMPARE(line, fields + S);
    table.clearRow(1);
    // Row 1 leaves nothing behind; what remains is row 2 with its long cell, "b" and "c".
    QCOMPARE(table.storedTextSize(), big.size() + 2);
}

void TestCellTable::rowTextMayHoldSeparators()
{
    // Row texts are stored without the cell filter, separator bytes included.
    CellTable table(3, 2, 0);
    table.setRowText(1, "a" + S + "b\r\n" + S + "\r\nc");
    QCOMPARE(rowOf(table, 1), (Cells{"a" + S + "b", S, "c", "", ""}));
    // Setting one cell rebuilds a row whose other texts contain the separator. Splitting the row
    // again at each separator would break "a" and "b" into two cells.
    table.setCell(2, 1, "z");
    QCOMPARE(rowOf(table, 1), (Cells{"a" + S + "b", S, "z", "", ""}));
    QCOMPARE(table.storedCellCount(1), 3);
    // Three bytes in the first cell, of which one is a separator, then one each in the other two.
    // Separators that belong to a text are counted.
    QCOMPARE(table.storedTextSize(), std::size_t(5));
}

void TestCellTable::copyIsIndependent()
{
    CellTable table(2, 3, 1);
    const std::string fields = "a" + S + "b";
    {
        const CellTable::SharedText text(table, calend::ByteBuffer(fields));
        table.setRowFields(1, text.text(), 2);
    }
    table.setCell(3, 2, "hidden");
    // One row of the source points into a shared text and the other was set by cell, so the copy
    // has to deal with both kinds.
    CellTable copy(table);
    table.setCell(0, 1, "changed");
    table.clearRow(2);
    QCOMPARE(rowOf(copy, 1), (Cells{"a", "b", "", "", ""}));
    QCOMPARE(copy.cell(3, 2), std::string("hidden"));
    // "a", "b" and "hidden" make 8 bytes, still the state before the source was changed.
    QCOMPARE(copy.storedTextSize(), std::size_t(8));
    // Assignment replaces everything: the copy's hidden cell must go, as the source's row 2 was
    // cleared.
    copy = table;
    QCOMPARE(rowOf(copy, 1), (Cells{"changed", "b", "", "", ""}));
    QCOMPARE(copy.cell(3, 2), std::string());
}

// The main function and the moc code need only the class declaration, so the slots defined below
// are still part of this test.
QTEST_APPLESS_MAIN(TestCellTable)
#include "test_cell_table.moc"

void TestCellTable::removeRow_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QStringList>("rowsLeft"); // first cells of rows 1.. (row 0 is the heading)
    QTest::addColumn<int>("expectedCurrent");
    // When the current row goes, the view first hears of a neighbour becoming current, so its
    // current row is never the one being removed. The select action runs once, after the removal,
    // with the final row number.
    QTest::addColumn<QString>("expectedLog");

    // A 2 x 5 grid with one heading row; entries "a" to "d", and a hidden row "e".
    QTest::newRow("current row, the next takes its place")
        << 2 << 2 << QStringList{"a", "c", "d"} << 2
        << "current 0,3; about to remove 2; removed 2; action 0,2; current 0,2";
    QTest::newRow("current last row, the one before becomes current")
        << 4 << 4 << QStringList{"a", "b", "c"} << 3
        << "current 0,3; about to remove 4; removed 4; action 0,3; current 0,3";
    // The same entry stays current, but its number falls from 3 to 2, and that is reported like a
    // new selection.
    QTest::newRow("row above the current one") << 3 << 1 << QStringList{"b", "c", "d"} << 2
                                               << "about to remove 1; removed 1; action 0,2; current 0,2";
    // Nothing above the removed row is renumbered, so neither the action nor a change of the
    // current cell follows.
    QTest::newRow("row below the current one")
        << 1 << 3 << QStringList{"a", "b", "d"} << 1 << "about to remove 3; removed 3";
}

void TestCellTable::removeRow()
{
    QFETCH(int, current);
    QFETCH(int, removed);
    QFETCH(QStringList, rowsLeft);
    QFETCH(int, expectedCurrent);
    QFETCH(QString, expectedLog);

    CellTable table(2, 5, 1);
    const char *texts[] = {"h", "a", "b", "c", "d", "e"};
    for (int row = 0; row < 6; ++row)
        table.setCell(0, row, texts[row]);
    table.setRowCount(5); // "e" is hidden
    table.selectRow(current);
    // Created after the selection, so the log holds the removal alone.
    Recorder recorder(table);
    const std::uint64_t before = table.revision();

    table.removeRow(removed);
    // Removing a row lowers the count by one; the hidden row does not slide into view in its
    // place.
    QCOMPARE(table.rowCount(), 4);
    QCOMPARE(table.fixedRows(), 1);
    QCOMPARE(table.cell(0, 0), std::string("h"));
    QStringList left;
    for (int row = 1; row < table.rowCount(); ++row)
        left << QString::fromStdString(std::string(table.cell(0, row)));
    QCOMPARE(left, rowsLeft);
    QCOMPARE(table.cell(0, 4), std::string("e")); // the hidden row moved up too
    QCOMPARE(table.currentRow(), expectedCurrent);
    QCOMPARE(recorder.log, expectedLog);
    // The test asks only for a different revision, not for a certain step.
    QVERIFY(table.revision() != before);
}

void TestCellTable::insertRow()
{
    CellTable table(2, 3, 1);
    table.setCell(0, 1, "a");
    table.setCell(0, 2, "b");
    table.selectRow(2);
    Recorder recorder(table);
    table.insertRow(1);
    // The new row is empty and moves "a" and "b" down by one.
    QCOMPARE(table.rowCount(), 4);
    QCOMPARE(rowOf(table, 1), (Cells{"", "", "", "", ""}));
    QCOMPARE(table.cell(0, 2), std::string("a"));
    QCOMPARE(table.cell(0, 3), std::string("b"));
    QCOMPARE(table.currentRow(), 3); // the same entry stays current
    QCOMPARE(recorder.log, QString("about to insert 1; inserted 1; action 0,3; current 0,3"));

    // The row count itself is a valid position and adds a row after the last. The current row 3
    // lies above it and keeps its number.
    table.insertRow(4); // at the end
    QCOMPARE(table.rowCount(), 5);
    QCOMPARE(table.currentRow(), 3);

    // With 5 rows, of which one is fixed, positions 1 to 5 are allowed.
    for (const int outside : {0, 6}) { // the heading row, past the end
        try {
            table.insertRow(outside);
            QFAIL("inserted outside the entries");
        } catch (const calend::Error &error) {
            QCOMPARE(std::string(error.what()), std::string("Grid index out of range"));
        }
    }
}

void TestCellTable::removedLongRowKeepsItsNeighbours()
{
    // Long rows keep where their cells end by row number: it moves with the row.
    const std::string big(200'000, 'x');
    CellTable table(2, 5, 1);
    // The long row stands between rows 1 and 4, so one removal moves both it and the short row
    // after it.
    table.setCell(0, 3, big);
    table.setCell(1, 3, "after");
    table.setCell(0, 4, "last");
    table.removeRow(1);
    QCOMPARE(table.cell(0, 2), big);
    QCOMPARE(table.cell(1, 2), std::string("after"));
    QCOMPARE(table.cell(0, 3), std::string("last"));
    // Inserting moves the long row back from 2 to 3, which checks the other direction.
    table.insertRow(1);
    QCOMPARE(table.cell(0, 3), big);
    QCOMPARE(table.cell(1, 3), std::string("after"));

    // The only entry below the headings is never removed.
    CellTable one(2, 2, 1);
    try {
        one.removeRow(1);
        QFAIL("removed the only entry");
    } catch (const calend::Error &error) {
        QCOMPARE(std::string(error.what()), std::string("Grid index out of range"));
    }
    // The refused removal leaves the grid as it was, with its heading and one entry.
    QCOMPARE(one.rowCount(), 2);
}
