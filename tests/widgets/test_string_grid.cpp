// The grid widget over a cell table: what it shows, editing in place, and the
// selection action.
#include "storage/errors.h"
#include "widgets/grid_model.h"
#include "widgets/string_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

using namespace calend;

// Each private slot is one test and builds its own grid. Mind the order of coordinates: the cell
// table takes column then row, while the Qt model takes row then column.
class TestStringGrid : public QObject
{
    Q_OBJECT

private slots:
    // Lowering a count hides cells without erasing them. The text set in row 3 is out of range
    // with two rows and is back once there are five.
    void showsTheCurrentCountsAndKeepsHiddenCells()
    {
        // The arguments are columns, rows and heading rows.
        StringGrid grid(2, 4, 1);
        CellTable &table = grid.table();
        table.setCell(1, 3, "kept");
        table.setRowCount(2);
        QCOMPARE(grid.model()->rowCount(), 2);
        QCOMPARE(grid.model()->columnCount(), 2);
        table.setRowCount(5);
        QCOMPARE(grid.model()->rowCount(), 5);
        QCOMPARE(grid.model()->index(3, 1).data().toString(), QStringLiteral("kept"));
        table.setColCount(1);
        QCOMPARE(grid.model()->columnCount(), 1);
    }

    void longCellShowsItsStartAndEditsWhole()
    {
        // Painting converts only the start of a huge cell; editing gets all of it.
        StringGrid grid(2, 3, 1);
        // Cells hold one byte per character: byte E9 is the accented e, U+00E9 in the model's
        // strings. The cell is 10,000 bytes long.
        const std::string text = std::string(5'000, 'a') + std::string(5'000, '\xE9');
        grid.table().setCell(1, 1, text);
        const QModelIndex cell = grid.model()->index(1, 1);
        const QString shown = cell.data(Qt::DisplayRole).toString();
        QVERIFY(shown.size() >= 1'000);
        QVERIFY(shown.size() < 10'000);
        // Compares at most the first 5,000 characters, so it holds wherever between the two limits
        // the shown text is cut.
        QVERIFY(QString(5'000, QLatin1Char('a')).startsWith(shown.left(5'000)));
        const QString whole = cell.data(Qt::EditRole).toString();
        QCOMPARE(whole, QString(5'000, QLatin1Char('a')) + QString(5'000, QChar(0x00E9)));
        // Writing the edited text back must give the same bytes, so nothing is lost in the
        // conversion either way.
        QVERIFY(grid.model()->setData(cell, whole, Qt::EditRole));
        QCOMPARE(grid.table().cell(1, 1), std::string_view(text));
    }

    void headingRowIsTheHeaderAndNotEditable()
    {
        StringGrid grid(2, 3, 1);
        grid.table().setCell(0, 0, "T\xEDtulo");
        QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Título"));
        // The heading row stays in the model as row 0, so row numbers match the table; the view
        // hides it because the header already shows its text.
        QVERIFY(grid.isRowHidden(0));
        QVERIFY(!(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(grid.model()->flags(grid.model()->index(1, 0)) & Qt::ItemIsEditable);
        // A grid cut to one row has no heading row left.
        grid.table().setRowCount(1);
        // The last remaining row becomes an ordinary one and must be shown again, or the grid
        // would look empty.
        QCOMPARE(grid.table().fixedRows(), 0);
        QVERIFY(!grid.isRowHidden(0));
    }

    void everyKeystrokeReachesTheCellAndTheSeparatorIsDropped()
    {
        StringGrid grid(2, 3, 1);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const QModelIndex cell = grid.model()->index(1, 1);
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        // The view creates the editor as a descendant of the grid once editing starts, so it can
        // be looked up after edit().
        auto *editor = grid.findChild<QLineEdit *>();
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("ab"));
        // The editor is still open here: the table is updated while typing, not when the edit is
        // finished.
        QCOMPARE(grid.table().cell(1, 1), std::string("ab"));
        // The separator is removed from the editor as well as from the cell, and the cursor must
        // end behind the c, at position 3, so that typing goes on in the right place.
        QTest::keyClicks(editor, QStringLiteral("¦c"));
        QCOMPARE(grid.table().cell(1, 1), std::string("abc"));
        QCOMPARE(editor->text(), QStringLiteral("abc"));
        QCOMPARE(editor->cursorPosition(), 3);
    }

    void userSelectionRunsTheSelectAction()
    {
        StringGrid grid(2, 5, 1);
        QList<QPoint> selected;
        grid.setSelectAction([&](int col, int row) { selected << QPoint(col, row); });
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Mouse events of a scroll area go to its viewport, and visualRect() is in viewport
        // coordinates too.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.visualRect(grid.model()->index(3, 1)).center());
        // Model index (3, 1) reaches the action as column 1, row 3.
        QCOMPARE(selected, QList<QPoint>{QPoint(1, 3)});
        QCOMPARE(grid.table().currentRow(), 3);
        // The program's own selection moves the view without running it twice.
        grid.table().selectRow(2);
        // One call from the click and one from selectRow().
        QCOMPARE(selected.size(), 2);
        QCOMPARE(grid.currentIndex().row(), 2);
    }

    void columnWidths()
    {
        StringGrid grid(2, 2, 0);
        QCOMPARE(grid.colWidth(1), StringGrid::kDefaultColWidth);
        grid.setColWidth(1, 400);
        QCOMPARE(grid.columnWidth(1), 400);
        grid.table().setColCount(1);
        // Column 1 existed with a width of 400 a moment ago; once the table has one column, its
        // index is out of range.
        QVERIFY_THROWS_EXCEPTION(Error, grid.setColWidth(1, 400));
        try {
            // A negative index is refused like one that is too large. The try block is there to
            // compare the message as well.
            grid.setColWidth(-1, 10);
            QFAIL("no error");
        } catch (const Error &error) {
            QCOMPARE(QString::fromLatin1(error.what()), QStringLiteral("Grid index out of range"));
        }
        grid.setDefaultRowHeight(22);
        QCOMPARE(grid.defaultRowHeight(), 22);
    }

    void aMillionRows()
    {
        StringGrid grid(2, 2, 1);
        grid.table().setRowCount(1'000'000);
        grid.table().setCell(1, 999'999, "last");
        grid.resize(400, 300);
        grid.show();
        grid.scrollToBottom();
        QCOMPARE(grid.model()->rowCount(), 1'000'000);
        // rowAt() gives -1 where there is no row, so this fails both when the view stops short and
        // when it shows nothing at the bottom.
        QVERIFY(grid.rowAt(grid.viewport()->height() - 1) > 999'000);
    }

    // A launch list's columns (180 and 900 pixels) in a window of the given width:
    // (width, scrolled to before, clicked column) -> scrolled to after the click.
    // A cell wider than the view shows its left edge, where the text starts.
    void clickedCellShowsItsStart_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("scrolledBefore"); // -1: to the far right
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("scrolledAfter");
        QTest::newRow("target, 650 wide") << 650 << 0 << 1 << 0;
        QTest::newRow("target, 700 wide") << 700 << 0 << 1 << 0;
        // The wide column begins at 180, so a view scrolled to 300 hides its start and must come
        // back to 180. In the rows above the start is visible at 0, and the view must not move.
        QTest::newRow("target whose start is scrolled away") << 650 << 300 << 1 << 180;
        QTest::newRow("target from the far right") << 650 << -1 << 1 << 180;
    }
    void clickedCellShowsItsStart()
    {
        QFETCH(int, width);
        QFETCH(int, scrolledBefore);
        QFETCH(int, col);
        QFETCH(int, scrolledAfter);
        StringGrid grid(2, 3, 1);
        grid.setColWidth(0, 180);
        grid.setColWidth(1, 900);
        grid.resize(width, 574);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QScrollBar *bar = grid.horizontalScrollBar();
        // The far right depends on the final layout, so it is read after the window is shown and
        // cannot stand in the data rows.
        bar->setValue(scrolledBefore < 0 ? bar->maximum() : scrolledBefore);
        // The wide cell reaches beyond the view, so the click goes to the middle of its visible
        // part instead of the middle of the whole cell.
        const QRect cell = grid.visualRect(grid.model()->index(1, col)).intersected(grid.viewport()->rect());
        QVERIFY(!cell.isEmpty());
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        // The current cell changes with the click itself; the scrolling comes later.
        QCOMPARE(grid.currentIndex(), grid.model()->index(1, col));
        // The view scrolls to a clicked cell once a double click can no longer come.
        QTest::qWait(QApplication::doubleClickInterval() + 300);
        QCOMPARE(bar->value(), scrolledAfter);
        // Typing into the cell keeps its start in view.
        QTest::keyClicks(grid.viewport(), QStringLiteral("x"));
        // The first key opens the editor on a cell wider than the view, and that must not scroll
        // to the cell's far end.
        QCOMPARE(bar->value(), scrolledAfter);
    }
};

QTEST_MAIN(TestStringGrid)
#include "test_string_grid.moc"
