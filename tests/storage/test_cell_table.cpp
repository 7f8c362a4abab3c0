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
    explicit Recorder(CellTable &table)
    {
        table.setListener(this);
        table.setSelectAction([this](int col, int row) { add(QString("action %1,%2").arg(col).arg(row)); });
    }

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

    const CellTable table(2, 2, fixedRows);
    QCOMPARE(table.currentCol(), 0);
    QCOMPARE(table.currentRow(), fixedRows);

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
    QTest::addColumn<QString>("expectedLog");

    // Every grid starts with 5 columns and 5 rows.
    QTest::newRow("rows below 1") << 0 << 0 << 0 << false << -3 << 1 << 0 << 0 << 0
                                  << "about 5x1; changed from 5x5";
    QTest::newRow("columns below 1") << 0 << 0 << 0 << true << 0 << 1 << 0 << 0 << 0
                                     << "about 1x5; changed from 5x5";
    QTest::newRow("same count, nothing") << 1 << 2 << 3 << false << 5 << 5 << 1 << 2 << 3 << "";
    QTest::newRow("same column count") << 0 << 0 << 0 << true << 5 << 5 << 0 << 0 << 0 << "";
    QTest::newRow("fixed rows lowered, no action")
        << 1 << 2 << 3 << false << 1 << 1 << 0 << 0 << 0 << "fixed; current 0,0; about 5x1; changed from 5x5";
    QTest::newRow("fixed rows lowered by 0")
        << 1 << 0 << 1 << false << 0 << 1 << 0 << 0 << 0 << "fixed; current 0,0; about 5x1; changed from 5x5";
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
    table.selectCell(selectCol, selectRow);
    Recorder recorder(table);

    if (columns)
        table.setColCount(count);
    else
        table.setRowCount(count);

    QCOMPARE(columns ? table.colCount() : table.rowCount(), expectedCount);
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
    QCOMPARE(table.cell(2, 4), std::string("kept"));

    // Counts alone never allocate rows.
    table.setRowCount(1'000'000);
    table.setColCount(3);
    QCOMPARE(table.cell(2, 4), std::string("kept"));
    QCOMPARE(table.cell(2, 999'999), std::string());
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
        QVERIFY(!fails);
    } catch (const calend::Error &error) {
        QVERIFY(fails);
        QCOMPARE(std::string(error.what()), std::string("Grid index out of range"));
    }
    QCOMPARE(recorder.log, expectedLog);
}

void TestCellTable::rowText()
{
    CellTable table(3, 2, 0);
    table.setCell(0, 1, "a");
    table.setCell(2, 1, "c");
    table.setCell(3, 1, "hidden");
    QCOMPARE(table.rowText(1), std::string("a\r\n\r\nc\r\n"));
    QCOMPARE(table.rowText(0), std::string("\r\n\r\n\r\n"));
}

void TestCellTable::setRowText_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<Cells>("expected"); // cells 0 to 4 of the row; the grid shows 3 columns

    QTest::newRow("CR LF lines") << std::string("a\r\nb\r\nc") << Cells{"a", "b", "c", "", ""};
    QTest::newRow("lone CR and LF") << std::string("a\rb\nc") << Cells{"a", "b", "c", "", ""};
    QTest::newRow("final break") << std::string("a\r\n") << Cells{"a", "", "", "", ""};
    QTest::newRow("empty line is a space") << std::string("a\r\n\r\nc") << Cells{"a", " ", "c", "", ""};
    QTest::newRow("two CRs") << std::string("a\r\rb") << Cells{"a", " ", "b", "", ""};
    QTest::newRow("only a break") << std::string("\r\n") << Cells{" ", "", "", "", ""};
    QTest::newRow("NUL ends the text") << std::string("a\0b\r\nc", 6) << Cells{"a", "", "", "", ""};
    QTest::newRow("lines past the columns dropped")
        << std::string("a\nb\nc\nd\ne") << Cells{"a", "b", "c", "", ""};
    QTest::newRow("empty text") << std::string() << Cells{"", "", "", "", ""};
}

void TestCellTable::setRowText()
{
    QFETCH(std::string, text);
    QFETCH(Cells, expected);

    CellTable table(3, 3, 0);
    for (int col = 0; col < 5; ++col)
        table.setCell(col, 1, "old");
    Recorder recorder(table);

    table.setRowText(1, text);
    for (int col = 0; col < 5; ++col)
        QCOMPARE(table.cell(col, 1), expected[static_cast<std::size_t>(col)]);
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
        CellTable::BatchUpdate inner(table);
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
    QCOMPARE(table.cell(2, 1), std::string());
    QCOMPARE(table.cell(4, 1), std::string("hidden")); // only the given cells change

    // Empty texts for a row that holds nothing store nothing.
    const std::string_view empty[] = {"", "", ""};
    table.setRowCells(3, empty);
    QCOMPARE(table.storedRowCount(), 2);
}

void TestCellTable::storedTextSizeFollowsChanges()
{
    CellTable table(2, 6, 0);
    table.setCell(0, 0, "abc");
    table.setCell(3, 5, "hidden");
    QCOMPARE(table.storedTextSize(), std::size_t(9));
    table.setCell(0, 0, "");
    QCOMPARE(table.storedTextSize(), std::size_t(6));
    table.setRowText(5, "x\r\n\r\ny"); // "x" and " "; the hidden cell is emptied
    QCOMPARE(table.storedTextSize(), std::size_t(2));
    const std::string_view texts[] = {"ab", "c"};
    table.setRowCells(1, texts);
    QCOMPARE(table.storedTextSize(), std::size_t(5));
    table.clearRow(5);
    table.clearRow(1);
    QCOMPARE(table.storedTextSize(), std::size_t(0));
}

QTEST_APPLESS_MAIN(TestCellTable)
#include "test_cell_table.moc"
