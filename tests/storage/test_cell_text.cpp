// The filter every cell text passes through: nothing stored in a cell can break the
// line, the fields or the end of a table file.
#include "storage/cell_table.h"
#include "storage/cell_text.h"
#include "storage/table_file.h"
#include "test_strings.h"

#include <QtTest>
#include <string>

// Puts texts through calend::cellText alone, then through CellTable::setCell, then through a
// formatTable and parseTable round trip, so the filter is checked by itself, where cells are
// stored and in the file format. Qt Test runs a slot once for each row its _data partner adds, and
// QFETCH picks the columns up by name, so those names must match the local variables. The slots
// share no state: each table is built inside the slot that uses it.
class TestCellText : public QObject
{
    Q_OBJECT

private slots:
    void cellText_data();
    void cellText();
    void setCellStoresCellText_data();
    void setCellStoresCellText();
    void filteredCellsSurviveTheFile();
};

void TestCellText::cellText_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("expected");

    QTest::newRow("plain text kept") << std::string("T\xEDtulo 1") << std::string("T\xEDtulo 1");
    QTest::newRow("empty") << std::string() << std::string();
    QTest::newRow("CR LF inside") << std::string("a\r\nb") << std::string("a b");
    QTest::newRow("lone CR inside") << std::string("a\rb") << std::string("a b");
    QTest::newRow("lone LF inside") << std::string("a\nb") << std::string("a b");
    // CR LF counts as one break, so the four bytes before b give two spaces, and so do the two
    // lone LFs before c.
    QTest::newRow("each break one space") << std::string("a\r\n\r\nb\n\nc") << std::string("a  b  c");
    QTest::newRow("LF CR is two breaks") << std::string("a\n\rb") << std::string("a  b");
    QTest::newRow("trailing breaks dropped") << std::string("a\r\n\n\r") << std::string("a");
    QTest::newRow("leading break is a space") << std::string("\r\na") << std::string(" a");
    QTest::newRow("only breaks") << std::string("\r\n\r\n") << std::string();
    // Only breaks are trimmed at the end. Turning them into spaces and then trimming spaces would
    // lose this blank.
    QTest::newRow("blanks before a trailing break kept") << std::string("a \r\n") << std::string("a ");
    // The literal is split because a hex escape takes in every hex digit after it: b would become
    // part of \xA6.
    QTest::newRow("separator removed") << std::string("a\xA6"
                                                      "b\xA6")
                                       << std::string("ab");
    QTest::newRow("Ctrl-Z removed") << std::string("\x1A"
                                                   "a\x1A"
                                                   "b")
                                    << std::string("ab");
    // The separator goes before breaks are paired, so CR and LF become neighbours and give one
    // space, not two.
    QTest::newRow("removed byte between CR and LF") << std::string("a\r\xA6\nb") << std::string("a b");
    QTest::newRow("removed byte after a final break") << std::string("a\r\n\x1A") << std::string("a");
    QTest::newRow("other control bytes kept") << std::string("a\tb\x1B", 4) << std::string("a\tb\x1B", 4);
    QTest::newRow("hash kept") << std::string("a#b") << std::string("a#b");
}

void TestCellText::cellText()
{
    QFETCH(std::string, text);
    QFETCH(std::string, expected);

    const std::string filtered = calend::cellText(text);
    QCOMPARE(filtered, expected);
    QVERIFY(calend::isCellText(filtered));
    // A text counts as cell text exactly when the filter leaves it alone: "a#b" does, "a\rb" does
    // not.
    QCOMPARE(calend::isCellText(text), filtered == text);
    // Filtering twice must change nothing more.
    QCOMPARE(calend::cellText(filtered), filtered);
}

void TestCellText::setCellStoresCellText_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("stored");

    QTest::newRow("pasted lines") << std::string("first\r\nsecond\r\n") << std::string("first second");
    QTest::newRow("separator typed") << std::string("a\xA6"
                                                    "b")
                                     << std::string("ab");
    QTest::newRow("Ctrl-Z") << std::string("a\x1A") << std::string("a");
    QTest::newRow("only filtered bytes") << std::string("\xA6\r\n") << std::string();
}

void TestCellText::setCellStoresCellText()
{
    QFETCH(std::string, text);
    QFETCH(std::string, stored);

    calend::CellTable table(3, 3, 1);
    table.setCell(1, 1, text);
    // Column 4, row 5 lies outside the 3 by 3 table, yet its text is kept and filtered too.
    table.setCell(4, 5, text); // hidden cells too
    QCOMPARE(table.cell(1, 1), stored);
    QCOMPARE(table.cell(4, 5), stored);
    // The size counts filtered bytes in both cells: "first second" is 12 bytes, so 24 in all.
    QCOMPARE(table.storedTextSize(), 2 * stored.size());
}

void TestCellText::filteredCellsSurviveTheFile()
{
    calend::CellTable written(3, 2, 1);
    const std::string texts[] = {"a\r\nb", "x\xA6y", "end\x1A", "\n", "\r", "ok"};
    // Fills row by row, three columns to a row: i = 4 goes to column 1, row 1.
    for (int i = 0; i < 6; ++i)
        written.setCell(i % 3, i / 3, texts[i]);

    // Starts with another size, so the 3 columns and 2 rows checked below can only come from the
    // parsed text.
    calend::CellTable read(1, 1, 0);
    calend::parseTable(read, calend::formatTable(written));
    QCOMPARE(read.colCount(), 3);
    QCOMPARE(read.rowCount(), 2);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(read.cell(i % 3, i / 3), calend::cellText(texts[i]));
}

QTEST_APPLESS_MAIN(TestCellText)
#include "test_cell_text.moc"
