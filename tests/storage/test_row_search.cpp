// Finding rows by typed words: case and accents ignored, every word needed in any
// order, in the title or the target; the index built once gives the rows a search of
// each row would.
#include "storage/cell_table.h"
#include "storage/row_search.h"
#include "test_strings.h"

#include <QtTest>
#include <string>
#include <vector>

using namespace calend;

// The expected row numbers travel through QTest's data table, which needs this type known to Qt's
// metatype system.
Q_DECLARE_METATYPE(std::vector<int>)

class TestRowSearch : public QObject
{
    Q_OBJECT

private slots:
    void folding_data();
    void folding();
    void words_data();
    void words();
    void rows_data();
    void rows();
    void wordsFoundAtEveryPlace();
    void longTextsFoldEveryByte();
};

namespace {

// A list as the sites list holds it: a heading row, then title and target per row.
CellTable list(const std::vector<std::pair<std::string, std::string>> &entries)
{
    // The extra row is the heading, row 0. Entry i therefore lands in row i + 1, and the row
    // numbers expected by the tests start at 1. setCell takes the column first, then the row.
    CellTable table(2, static_cast<int>(entries.size()) + 1, 1);
    table.setCell(0, 0, "T\xEDtulo");
    table.setCell(1, 0, "Sites");
    for (std::size_t index = 0; index < entries.size(); ++index) {
        table.setCell(0, static_cast<int>(index) + 1, entries[index].first);
        table.setCell(1, static_cast<int>(index) + 1, entries[index].second);
    }
    return table;
}

} // namespace

void TestRowSearch::folding_data()
{
    QTest::addColumn<std::string>("typed");
    QTest::addColumn<std::string>("cell");
    QTest::addColumn<bool>("found");

    QTest::newRow("plain finds accented") << std::string("acao") << std::string("A\xE7\xE3o") << true;
    QTest::newRow("accented finds plain") << std::string("a\xE7\xE3o") << std::string("ACAO") << true;
    // The literal is cut after \xED because the next letter, c, is a hex digit and would be read
    // as part of the escape.
    QTest::newRow("capitals") << std::string("NOT")
                              << std::string("Not\xED"
                                             "cias")
                              << true;
    // One typed letter stands against each accented byte, and the whole run has to match. A single
    // form that did not fold to the plain letter would fail the row.
    QTest::newRow("a forms") << std::string("aaaaaa") << std::string("\xC1\xE0\xE2\xE3\xE4\xC5") << true;
    QTest::newRow("e forms") << std::string("eeee") << std::string("\xC9\xE8\xEA\xCB") << true;
    QTest::newRow("i forms") << std::string("iiii") << std::string("\xCD\xEC\xEE\xCF") << true;
    QTest::newRow("o forms") << std::string("oooooo") << std::string("\xD3\xF2\xF4\xF5\xF6\xD8") << true;
    QTest::newRow("u forms") << std::string("uuuu") << std::string("\xDA\xF9\xFB\xDC") << true;
    QTest::newRow("c cedilla") << std::string("c") << std::string("\xC7") << true;
    QTest::newRow("n tilde") << std::string("espanha") << std::string("Espa\xF1ha") << true;
    QTest::newRow("y forms") << std::string("yy") << std::string("\xDD\xFF") << true;
    QTest::newRow("s and z with caron") << std::string("sz") << std::string("\x8A\x9E") << true;
    // Only the case is folded here: the letter stays one byte and is not spelled out as two
    // letters, which keeps folded text as long as its source.
    QTest::newRow("capital ash") << std::string("\xE6") << std::string("\xC6") << true;
    QTest::newRow("ordinal") << std::string("no") << std::string("n\xBA 5") << true;
    QTest::newRow("other letter") << std::string("a") << std::string("b") << false;
    // The byte \xE3 folds to a, as the "a forms" row shows, so a search for e must not reach it.
    QTest::newRow("accent is no other letter") << std::string("e") << std::string("\xE3") << false;
    QTest::newRow("digits and signs") << std::string("a?b=1") << std::string("example.org/A?B=1") << true;
    // Row 1 of the table holds "t" and then "x". If the two cells were joined without a break,
    // "tx" would be found there, so a word has to lie within one cell.
    QTest::newRow("word across cells") << std::string("tx") << std::string("t") << false;
}

void TestRowSearch::folding()
{
    QFETCH(std::string, typed);
    QFETCH(std::string, cell);
    QFETCH(bool, found);

    // The cell is tried once as the title, in row 1, and once as the target, in row 2. Both
    // columns must give the same answer, from the index as well as from the check of a single row.
    const CellTable table = list({{cell, "x"}, {"x", cell}});
    QCOMPARE(rowHoldsWords(table, 1, searchWords(typed)), found);
    QCOMPARE(rowHoldsWords(table, 2, searchWords(typed)), found);
    const std::vector<int> rows = RowSearchIndex(table).rowsHolding(searchWords(typed));
    const std::vector<int> expected = found ? std::vector<int>{1, 2} : std::vector<int>{};
    QCOMPARE(rows, expected);
}

void TestRowSearch::words_data()
{
    QTest::addColumn<std::string>("typed");
    QTest::addColumn<std::vector<std::string>>("words");

    // Blanks alone give an empty list rather than one empty word.
    QTest::newRow("blank") << std::string(" \t ") << std::vector<std::string>{};
    QTest::newRow("one") << std::string("Not") << std::vector<std::string>{"not"};
    // The words come back already folded, in case and accents, so they can be compared with folded
    // cells directly.
    QTest::newRow("spaces around and between")
        << std::string("  Ac\xC3o \t Nov\xC1  ") << std::vector<std::string>{"acao", "nova"};
    // The byte \xA6 ends a word just as a blank does. The literal is cut because b is a hex digit
    // and would join the escape.
    QTest::newRow("separator byte parts words") << std::string("a\xA6"
                                                               "b")
                                                << std::vector<std::string>{"a", "b"};
}

void TestRowSearch::words()
{
    QFETCH(std::string, typed);
    QFETCH(std::vector<std::string>, words);

    QCOMPARE(searchWords(typed), words);
}

void TestRowSearch::rows_data()
{
    QTest::addColumn<std::string>("typed");
    QTest::addColumn<std::vector<int>>("rows");

    // No words means no condition, so each entry row holds them all; row 0 is still left out.
    QTest::newRow("nothing typed: every entry") << std::string() << std::vector<int>{1, 2, 3, 4};
    QTest::newRow("title") << std::string("not") << std::vector<int>{1};
    QTest::newRow("target") << std::string(".com") << std::vector<int>{2};
    QTest::newRow("two words in any order") << std::string("org exemplo") << std::vector<int>{3};
    QTest::newRow("a word in title, one in target") << std::string("banco example") << std::vector<int>{2};
    // Row 2 has "banco" and row 1 has "noticias", but no row has both.
    QTest::newRow("every word needed") << std::string("banco noticias") << std::vector<int>{};
    // Words are looked for separately, so one e in a row answers both.
    QTest::newRow("same word twice") << std::string("e e") << std::vector<int>{1, 2, 3, 4};
    // "Sites" stands only in the heading cell of row 0, which a search must not return.
    QTest::newRow("no heading row") << std::string("sites") << std::vector<int>{};
    QTest::newRow("last row") << std::string("ultima") << std::vector<int>{4};
    QTest::newRow("no match") << std::string("zzz") << std::vector<int>{};
}

void TestRowSearch::rows()
{
    QFETCH(std::string, typed);
    QFETCH(std::vector<int>, rows);

    const CellTable table = list({{"Not\xED"
                                   "cias",
                                   "https://news.example"},
                                  {"Banco", "https://example.com"},
                                  {"Exemplo", "example.org"},
                                  {"\xDAltima", "file:///home/e"}});
    QCOMPARE(RowSearchIndex(table).rowsHolding(searchWords(typed)), rows);
    // The same question is asked row by row, without the index, and must give the same rows in the
    // same order. The loop starts at 1 to pass over the heading itself.
    std::vector<int> oneByOne;
    for (int row = 1; row < table.rowCount(); ++row) {
        if (rowHoldsWords(table, row, searchWords(typed)))
            oneByOne.push_back(row);
    }
    QCOMPARE(oneByOne, rows);
}

// The search looks at many bytes at once: a word is found at each place, near the
// ends of the text as well as inside, whatever its length.
void TestRowSearch::wordsFoundAtEveryPlace()
{
    // None of the words contains the letter a, which fills the rest of the text, so each word can
    // match only where it was put.
    for (const std::string word : {"q", "qz", "qzx", "qzxwvutsrqponmlkjihgfedcb"}) {
        for (std::size_t size = word.size(); size < 70; ++size) {
            for (std::size_t place = 0; place + word.size() <= size; ++place) {
                std::string text(size, 'a');
                text.replace(place, word.size(), word);
                QCOMPARE(findWord(text, 0, word), place);
                QCOMPARE(findWord(text, place, word), place);
                // One step past the start of the only match must find nothing. With "q" as the
                // last byte the search starts at the very end of the text, which has to be a valid
                // start.
                QCOMPARE(findWord(text, place + 1, word), std::string_view::npos);
            }
        }
    }
}

// Long texts are folded many bytes at a time: every byte, at every place of such a
// run, folds as it does alone.
void TestRowSearch::longTextsFoldEveryByte()
{
    std::string text;
    // The middle round runs the byte values backwards, so a byte meets different neighbours and
    // offsets from one round to the next.
    for (int round = 0; round < 3; ++round) {
        for (int byte = 0; byte < 256; ++byte)
            text += static_cast<char>(round == 1 ? 255 - byte : byte);
        text += "Plain ASCII Text, Sixteen At Once: 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ\t~\x7F";
    }
    // Starts 0 to 16 slide the text along, so that a byte beyond the first sixteen meets each
    // offset within a sixteen-byte step.
    for (std::size_t start = 0; start < 17; ++start) {
        const std::string part = text.substr(start);
        const std::string folded = foldedText(part);
        QCOMPARE(folded.size(), part.size());
        for (std::size_t at = 0; at < part.size(); ++at)
            QCOMPARE(folded[at], foldedByte(part[at]));
    }
    // Fixed results are needed too, as the loop above only shows that both functions agree. Tab
    // and \x7F become blanks, while '~', the byte just before \x7F, stays.
    QCOMPARE(foldedByte('Q'), 'q');
    QCOMPARE(foldedByte('\t'), ' ');
    QCOMPARE(foldedByte('\x7F'), ' ');
    QCOMPARE(foldedByte('~'), '~');
}

QTEST_APPLESS_MAIN(TestRowSearch)
#include "test_row_search.moc"
