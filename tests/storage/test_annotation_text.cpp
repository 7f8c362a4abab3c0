// Annotations in one cell each: line breaks as "||", nothing cut, and the same bytes as
// before for every text that was stored right before.
#include "storage/annotation_text.h"
#include "storage/cell_text.h"
#include "storage/text_routines.h"
#include "test_strings.h"

#include <QtTest>
#include <string>

namespace {

// How annotations were encoded and decoded before: right for short texts without a
// lone CR or Ctrl-Z, and the bytes every stored annotation file already holds.
std::string earlierEncoding(const std::string &memoText)
{
    // The separator goes first, so a CR and an LF that it stood between meet and count as one
    // break. CR LF must be replaced before the single LF, or a CR would stay behind in front of
    // each "||". A lone CR passes through unchanged.
    std::string text = calend::TROCA_TEXTO(memoText, calend::kSeparator, "");
    text = calend::TROCA_TEXTO(text, "\r\n", "||");
    return calend::TROCA_TEXTO(text, "\n", "||");
}

// Every pair of bars comes back as CR LF, whichever break was stored, so a memo with LF breaks
// does not return byte for byte.
std::string earlierDecoding(const std::string &storedText)
{
    return calend::TROCA_TEXTO(storedText, "||", "\r\n");
}

// A memo of `lines` numbered lines of `width` characters, CR LF between them.
std::string longMemo(int lines, int width)
{
    // The number at the start makes each line differ, so a lost or swapped line shows up in a
    // comparison. Padding stops at `width`, which counts the number and colon but not the CR LF:
    // 100 lines of 99 give 9,900 + 2 * 99 = 10,098 bytes.
    std::string memo;
    for (int line = 0; line < lines; ++line) {
        if (line > 0)
            memo += "\r\n";
        std::string text = std::to_string(line) + ":";
        while (static_cast<int>(text.size()) < width)
            text += static_cast<char>('a' + text.size() % 26);
        memo += text;
    }
    return memo;
}

} // namespace

// Encoding and decoding have tables of their own because they are not exact inverses: a lone CR or
// LF comes back as CR LF, and removed bytes stay lost. Qt Test runs each slot once for every row
// of its `_data` partner.
class TestAnnotationText : public QObject
{
    Q_OBJECT

private slots:
    void encode_data();
    void encode();
    void decode_data();
    void decode();
    void sameAsBeforeForSoundTexts_data();
    void sameAsBeforeForSoundTexts();
    void longAnnotationKeptWhole_data();
    void longAnnotationKeptWhole();
};

void TestAnnotationText::encode_data()
{
    QTest::addColumn<std::string>("memoText");
    QTest::addColumn<std::string>("encoded");

    QTest::newRow("one line") << std::string("Anota\xE7\xE3o") << std::string("Anota\xE7\xE3o");
    QTest::newRow("CR LF") << std::string("a\r\nb") << std::string("a||b");
    QTest::newRow("lone LF") << std::string("a\nb") << std::string("a||b");
    QTest::newRow("lone CR") << std::string("a\rb") << std::string("a||b");
    // The bar and the break run together here. Decoding "a|||b" gives "a\r\n|b", with the bar
    // after the break, as the "three bars" row of decode_data() expects.
    QTest::newRow("bar before a break") << std::string("a|\r\nb") << std::string("a|||b");
    QTest::newRow("empty lines kept") << std::string("a\r\n\r\nb\r\n") << std::string("a||||b||");
    // The literal is split because a hex escape takes in every hex digit that follows it, and 'b'
    // is one.
    QTest::newRow("separator removed") << std::string("a\xA6"
                                                      "b")
                                       << std::string("ab");
    QTest::newRow("Ctrl-Z removed") << std::string("a\x1A"
                                                   "b")
                                    << std::string("ab");
    // Removing the separator joins the CR and the LF, so one "||" is expected and not two.
    QTest::newRow("separator between CR and LF") << std::string("a\r\xA6\nb") << std::string("a||b");
    QTest::newRow("empty") << std::string() << std::string();
}

void TestAnnotationText::encode()
{
    QFETCH(std::string, memoText);
    QFETCH(std::string, encoded);

    QCOMPARE(calend::encodeAnnotation(memoText), encoded);
    // What the annotations page stores passes the cell filter untouched.
    QVERIFY(calend::isCellText(encoded));
}

void TestAnnotationText::decode_data()
{
    QTest::addColumn<std::string>("storedText");
    QTest::addColumn<std::string>("memoText");

    QTest::newRow("one line") << std::string("abc") << std::string("abc");
    QTest::newRow("line breaks") << std::string("a||b||") << std::string("a\r\nb\r\n");
    QTest::newRow("three bars") << std::string("a|||b") << std::string("a\r\n|b");
    QTest::newRow("four bars") << std::string("a||||b") << std::string("a\r\n\r\nb");
    QTest::newRow("one bar kept") << std::string("a|b") << std::string("a|b");
    QTest::newRow("empty") << std::string() << std::string();
}

void TestAnnotationText::decode()
{
    QFETCH(std::string, storedText);
    QFETCH(std::string, memoText);

    QCOMPARE(calend::decodeAnnotation(storedText), memoText);
}

void TestAnnotationText::sameAsBeforeForSoundTexts_data()
{
    QTest::addColumn<std::string>("memoText");

    QTest::newRow("plain") << std::string("Reuni\xE3o \xE0s 10h");
    QTest::newRow("lines") << std::string("a\r\nb\r\n\r\nc");
    QTest::newRow("LF lines") << std::string("a\nb\n");
    QTest::newRow("bars") << std::string("a|\r\n|b||c");
    QTest::newRow("separator") << std::string("x\xA6y\r\n");
    // One line of 2,540 bytes, a break and "end" make 2,545 bytes.
    QTest::newRow("just under the old cut") << longMemo(1, 2540) + "\r\nend";
}

void TestAnnotationText::sameAsBeforeForSoundTexts()
{
    QFETCH(std::string, memoText);

    const std::string encoded = calend::encodeAnnotation(memoText);
    QCOMPARE(encoded, earlierEncoding(memoText));
    // The reference is the earlier decoder and not the memo itself: "a\nb\n" is stored as "a||b||"
    // and comes back with CR LF.
    QCOMPARE(calend::decodeAnnotation(encoded), earlierDecoding(encoded));
}

void TestAnnotationText::longAnnotationKeptWhole_data()
{
    QTest::addColumn<std::string>("memoText");

    QTest::newRow("ten thousand bytes of lines") << longMemo(100, 99); // 10,098 bytes
    QTest::newRow("one long line after a break") << "first\r\n" + std::string(10'000, 'x');
    QTest::newRow("lines past the old cut") << longMemo(400, 30);
}

void TestAnnotationText::longAnnotationKeptWhole()
{
    QFETCH(std::string, memoText);

    const std::string encoded = calend::encodeAnnotation(memoText);
    // These memos hold no separator, Ctrl-Z, bar or lone break, so plain replacement is the whole
    // encoding, and decoding must return the exact memo.
    QCOMPARE(encoded, calend::replaceAll(memoText, "\r\n", "||"));
    QCOMPARE(calend::decodeAnnotation(encoded), memoText);
    // The earlier encoding lost text here.
    QVERIFY(earlierEncoding(memoText).size() < encoded.size());
}

QTEST_APPLESS_MAIN(TestAnnotationText)
#include "test_annotation_text.moc"
