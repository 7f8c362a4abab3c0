/*
 * Checks the calend text routines table by table: reading integers, replacing text and line
 * breaks, removing bytes and splitting a line into fields. A slot ending in _data fills a table of
 * named columns, and QtTest then runs the slot of the same name once for each row, which fetches
 * the columns and checks the result of one call. Column names and types must agree between the two
 * slots, because QFETCH looks them up at run time. The rows share no state, so their order does
 * not matter.
 */
#include "storage/errors.h"
#include "storage/text_routines.h"
#include "test_strings.h"

#include <QtTest>
#include <string>
#include <vector>

using Fields = std::vector<std::string>;

namespace {
// Written as an escape so that it holds the single byte 0xA6 whatever the encoding of this source;
// in UTF-8 the same character takes two bytes. Being a std::string, it also lets the rows below
// join literals with +.
const std::string S = "\xA6"; // the cell separator
} // namespace

class TestTextRoutines : public QObject
{
    Q_OBJECT

private slots:
    void valorInteiro_data();
    void valorInteiro();
    void trocaTexto_data();
    void trocaTexto();
    void replaceAll_data();
    void replaceAll();
    void replaceLineBreaks_data();
    void replaceLineBreaks();
    void removeBytes_data();
    void removeBytes();
    void separaCampos_data();
    void separaCampos();
    void separaCamposKeepsFirst400Fields_data();
    void separaCamposKeepsFirst400Fields();
    void separatorIsOneByte();
};

void TestTextRoutines::valorInteiro_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::addColumn<std::string>("message");

    // Blanks and letters are dropped before the number is read, so "  12px " is read as "12".
    QTest::newRow("units and blanks") << std::string("  12px ") << true << 12 << std::string();
    // When the filter leaves nothing, the result is 0 and not an error; empty text gives the same.
    QTest::newRow("letters") << std::string("abc") << true << 0 << std::string();
    QTest::newRow("empty") << std::string() << true << 0 << std::string();
    // The point neither ends the number nor marks decimals: "1.5" is read as "15".
    QTest::newRow("point dropped") << std::string("1.5") << true << 15 << std::string();
    QTest::newRow("comma dropped") << std::string("3,5") << true << 35 << std::string();
    QTest::newRow("negative") << std::string("-7") << true << -7 << std::string();
    // Only nine characters are read, which keeps the value within 32 bits: "1234567890123" becomes
    // 123456789.
    QTest::newRow("thirteen digits") << std::string("1234567890123") << true << 123456789 << std::string();
    // The minus counts as one of the nine characters, so only eight digits remain: "-12345678".
    QTest::newRow("negative, cut to nine")
        << std::string("-123456789012") << true << -12345678 << std::string();
    // A minus passes the filter, so text holding one out of place is an error, unlike text that
    // filters down to nothing. The value column is not looked at in these rows.
    QTest::newRow("lone minus") << std::string("-") << false << 0
                                << std::string("'-' is not a valid integer value");
    QTest::newRow("inner minus") << std::string("5-3") << false << 0
                                 << std::string("'5-3' is not a valid integer value");
    // The message quotes what was left to convert, "5-3" without its blanks, and not the text
    // passed in.
    QTest::newRow("named after filtering")
        << std::string("5 - 3") << false << 0 << std::string("'5-3' is not a valid integer value");
    // The cut at nine characters drops the final 9, and the message quotes the remaining
    // "12345678-".
    QTest::newRow("named after the cut")
        << std::string("12345678-9") << false << 0 << std::string("'12345678-' is not a valid integer value");
}

void TestTextRoutines::valorInteiro()
{
    QFETCH(std::string, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    QFETCH(std::string, message);

    try {
        const std::int32_t result = calend::VALOR_INTEIRO(text);
        // Reached only when the call returned, so a row that should have thrown fails here; the
        // handler below fails a valid row that threw.
        QVERIFY(valid);
        QCOMPARE(result, value);
    } catch (const calend::Error &error) {
        QVERIFY(!valid);
        QCOMPARE(std::string(error.what()), message);
    }
}

void TestTextRoutines::trocaTexto_data()
{
    QTest::addColumn<std::string>("source");
    QTest::addColumn<std::string>("oldText");
    QTest::addColumn<std::string>("newText");
    QTest::addColumn<std::string>("expected");

    QTest::newRow("line breaks") << std::string("a||b||c") << std::string("||") << std::string("\r\n")
                                 << std::string("a\r\nb\r\nc");
    QTest::newRow("not found") << std::string("abc") << std::string("x") << std::string("y")
                               << std::string("abc");
    QTest::newRow("empty source") << std::string() << std::string("a") << std::string("b") << std::string();
    // Empty text could be found at any position without the search moving on, so the source must
    // come back unchanged.
    QTest::newRow("empty old") << std::string("abc") << std::string() << std::string("x")
                               << std::string("abc");
    // The search goes on after the inserted text: three letters become six. Searching the new text
    // again would find "a" in it forever.
    QTest::newRow("new not searched again")
        << std::string("aaa") << std::string("a") << std::string("aa") << std::string("aaaaaa");

    // The 3000 characters are numbered so a cut in the wrong place shows.
    std::string tail;
    // Each pass adds one digit, so the character at position i is i % 10.
    for (int i = 0; tail.size() < 3000; ++i)
        tail += std::to_string(i % 10);
    tail.resize(3000);
    // What follows the first match is cut to 2550 characters; the 10 before it do not count. The
    // 3011 characters of the source become 10 + 1 + 2550 = 2561.
    QTest::newRow("rest cut to 2550") << "0123456789#" + tail << std::string("#") << std::string("-")
                                      << "0123456789-" + tail.substr(0, 2550);

    // 2549 letters and the second "#" make exactly 2550, so that "#" is the last character kept
    // and is still replaced, while "zzz" falls away.
    const std::string kept(2549, 'a');
    QTest::newRow("replaced inside the kept rest")
        << "x#" + kept + "#zzz" << std::string("#") << std::string("-") << "x-" + kept + "-";
}

void TestTextRoutines::trocaTexto()
{
    QFETCH(std::string, source);
    QFETCH(std::string, oldText);
    QFETCH(std::string, newText);
    QFETCH(std::string, expected);

    QCOMPARE(calend::TROCA_TEXTO(source, oldText, newText), expected);
}

void TestTextRoutines::replaceAll_data()
{
    QTest::addColumn<std::string>("source");
    QTest::addColumn<std::string>("oldText");
    QTest::addColumn<std::string>("newText");
    QTest::addColumn<std::string>("expected");

    QTest::newRow("line breaks") << std::string("a||b||c") << std::string("||") << std::string("\r\n")
                                 << std::string("a\r\nb\r\nc");
    // Matches are taken from the left: the first two bars become the break and the third stays
    // after it.
    QTest::newRow("from the left") << std::string("a|||b") << std::string("||") << std::string("\r\n")
                                   << std::string("a\r\n|b");
    QTest::newRow("not found") << std::string("abc") << std::string("x") << std::string("y")
                               << std::string("abc");
    QTest::newRow("empty source") << std::string() << std::string("a") << std::string("b") << std::string();
    QTest::newRow("empty old") << std::string("abc") << std::string() << std::string("x")
                               << std::string("abc");
    // The literal is split because "b" is a hexadecimal digit: written in one piece, "\xA6b" would
    // be read as a single escape.
    QTest::newRow("removed") << std::string("a\xA6"
                                            "b\xA6")
                             << S << std::string() << std::string("ab");
    QTest::newRow("new not searched again")
        << std::string("aaa") << std::string("a") << std::string("aa") << std::string("aaaaaa");
    QTest::newRow("at both ends") << std::string("#a#") << std::string("#") << std::string("--")
                                  << std::string("--a--");

    // Numbered, so a cut anywhere shows.
    std::string tail;
    // 10,000 digits go well past the 2550 characters at which TROCA_TEXTO cuts, and the "#" after
    // them shows that the whole rest is searched.
    for (int i = 0; tail.size() < 10'000; ++i)
        tail += std::to_string(i % 10);
    QTest::newRow("no cut after a replacement") << "0123456789#" + tail + "#end" << std::string("#")
                                                << std::string("-") << "0123456789-" + tail + "-end";
}

void TestTextRoutines::replaceAll()
{
    QFETCH(std::string, source);
    QFETCH(std::string, oldText);
    QFETCH(std::string, newText);
    QFETCH(std::string, expected);

    QCOMPARE(calend::replaceAll(source, oldText, newText), expected);
}

void TestTextRoutines::replaceLineBreaks_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("expected"); // with "||" for each break

    QTest::newRow("none") << std::string("abc") << std::string("abc");
    // The pair has to be recognised before a lone CR; otherwise this row would give "a||||b".
    QTest::newRow("CR LF is one break") << std::string("a\r\nb") << std::string("a||b");
    QTest::newRow("lone CR") << std::string("a\rb") << std::string("a||b");
    QTest::newRow("lone LF") << std::string("a\nb") << std::string("a||b");
    // Only a CR directly followed by LF forms a pair, so in the opposite order each character
    // counts by itself.
    QTest::newRow("LF CR is two breaks") << std::string("a\n\rb") << std::string("a||||b");
    // The first CR stands alone and the second pairs with the LF: two breaks, four bars.
    QTest::newRow("CR CR LF") << std::string("a\r\r\nb") << std::string("a||||b");
    QTest::newRow("at both ends") << std::string("\r\na\n") << std::string("||a||");
}

void TestTextRoutines::replaceLineBreaks()
{
    QFETCH(std::string, text);
    QFETCH(std::string, expected);

    QCOMPARE(calend::replaceLineBreaks(text, "||"), expected);
}

void TestTextRoutines::removeBytes_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("removed");
    QTest::addColumn<std::string>("expected");

    // The second argument is a set of bytes, not a sequence: 0x1A and 0xA6 go wherever they stand,
    // though the text never has them in that order side by side.
    QTest::newRow("separator and Ctrl-Z") << std::string("\xA6"
                                                         "a\x1A"
                                                         "b\xA6")
                                          << std::string("\x1A\xA6") << std::string("ab");
    QTest::newRow("nothing to remove") << std::string("abc") << std::string() << std::string("abc");
    // The length is given because a std::string built from a bare literal would stop at the NUL
    // and hold only "a".
    QTest::newRow("NUL kept") << std::string("a\0b", 3) << std::string("x") << std::string("a\0b", 3);
    QTest::newRow("everything") << std::string("aaa") << std::string("a") << std::string();
}

void TestTextRoutines::removeBytes()
{
    QFETCH(std::string, text);
    QFETCH(std::string, removed);
    QFETCH(std::string, expected);

    QCOMPARE(calend::removeBytes(text, removed), expected);
}

void TestTextRoutines::separaCampos_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<std::string>("separator");
    QTest::addColumn<Fields>("expected");

    QTest::newRow("two fields") << "a" + S + "b" + S << 2 << S << Fields{"a", "b"};
    QTest::newRow("empty middle field") << "a" + S + S + "c" + S << 3 << S << Fields{"a", "", "c"};
    // A line of blanks alone counts as empty, so its blanks do not end up in the first field; the
    // three fields asked for are still returned.
    QTest::newRow("blank line") << std::string("   ") << 3 << S << Fields{"", "", ""};
    QTest::newRow("stops after n") << "a" + S + "b" + S + "c" + S << 2 << S << Fields{"a", "b"};
    // A positive n fixes the size of the result: missing fields are filled with empty ones.
    QTest::newRow("fewer fields than n") << std::string("a") << 3 << S << Fields{"a", "", ""};
    QTest::newRow("blanks kept inside") << " a " + S + " b" << 2 << S << Fields{" a ", " b"};
    // A blank field stays as it is when the line holds anything else.
    QTest::newRow("blank field in a line") << " " + S + "a" << 2 << S << Fields{" ", "a"};
    // A separator ends a field and does not open another, so the last one adds no empty fourth
    // field.
    QTest::newRow("zero gives every field") << "a" + S + "b" + S + "c" + S << 0 << S << Fields{"a", "b", "c"};
    QTest::newRow("zero, unfinished last field") << "a" + S + "b" << 0 << S << Fields{"a", "b"};
    // The second separator closes an empty field, which therefore counts: two separators, two
    // fields.
    QTest::newRow("zero, empty last field") << "a" + S + S << 0 << S << Fields{"a", ""};
    // With no n to fill up to, empty or blank text gives no fields at all.
    QTest::newRow("zero, empty text") << std::string() << 0 << S << Fields{};
    QTest::newRow("zero, blank text") << std::string(" \t") << 0 << S << Fields{};
    QTest::newRow("negative splits like zero") << "a" + S + "b" << -1 << S << Fields{"a", "b"};
    QTest::newRow("negative, blank text") << std::string(" ") << -1 << S << Fields{};
    QTest::newRow("longer separator") << std::string("a::b::") << 0 << std::string("::") << Fields{"a", "b"};
    // A single ":" is no match for "::", so the text stays whole and two empty fields follow it.
    QTest::newRow("half a longer separator")
        << std::string("a:b") << 3 << std::string("::") << Fields{"a:b", "", ""};
    // With nothing to split at, the whole text is one field.
    QTest::newRow("empty separator") << "a" + S + "b" << 0 << std::string() << Fields{"a" + S + "b"};
}

void TestTextRoutines::separaCampos()
{
    QFETCH(std::string, text);
    QFETCH(int, n);
    QFETCH(std::string, separator);
    QFETCH(Fields, expected);

    QCOMPARE(calend::SEPARA_CAMPOS(text, n, separator), expected);
}

void TestTextRoutines::separaCamposKeepsFirst400Fields_data()
{
    QTest::addColumn<int>("n");
    QTest::newRow("all fields") << 0;
    // The limit wins over a larger n: neither the 450 fields of the line nor the 500 asked for
    // come back.
    QTest::newRow("n past the limit") << 500;
    QTest::newRow("negative") << -3;
}

void TestTextRoutines::separaCamposKeepsFirst400Fields()
{
    QFETCH(int, n);

    std::string line;
    // Each field carries its own index, so a lost or shifted field shows in the comparisons below.
    for (int i = 0; i < 450; ++i)
        line += "f" + std::to_string(i) + S;
    const Fields fields = calend::SEPARA_CAMPOS(line, n, calend::kSeparator);
    // The size is compared first because a failed QCOMPARE leaves the function, which keeps the
    // indexing below inside the vector.
    QCOMPARE(fields.size(), std::size_t(calend::kMaxFields));
    QCOMPARE(fields[0], std::string("f0"));
    QCOMPARE(fields[399], std::string("f399"));
}

void TestTextRoutines::separatorIsOneByte()
{
    // Stored as UTF-8 the separator would have two bytes, C2 A6, and would not match cells divided
    // by the single byte A6.
    QCOMPARE(calend::kSeparator.size(), std::size_t(1));
    QCOMPARE(std::string(calend::kSeparator), S);
}

// No application object is created: the routines work on plain strings and need no event loop.
QTEST_APPLESS_MAIN(TestTextRoutines)
#include "test_text_routines.moc"
