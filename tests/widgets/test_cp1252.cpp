// Windows-1252 bytes to text and back: every stored byte survives the screen.
#include "widgets/cp1252.h"

#include <QTest>

using namespace calend;

// Checks the conversion between Windows-1252 bytes and QString in both directions, first over all
// 256 byte values and then on chosen characters. Text that the code page cannot hold is followed
// two ways: toCp1252 puts a question mark in its place, and unencodableCharacters names what would
// be lost. The last test ties the two together by converting the named characters and the
// remaining text there and back. Each test takes its rows from the _data slot of the same name,
// where it has one.
class TestCp1252 : public QObject
{
    Q_OBJECT

private slots:
    void everyByteRoundTrips()
    {
        // Starts with a zero byte, so the conversions must go by the string's length; stopping at
        // the zero would give size 0 instead of 256.
        std::string all;
        for (int byte = 0; byte < 256; ++byte)
            all.push_back(static_cast<char>(byte));
        const QString text = fromCp1252(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(toCp1252(text), all);
        // The direct way to UTF-8 gives the same characters.
        QCOMPARE(QString::fromStdString(cp1252ToUtf8(all)), text);
    }

    void characters_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // The bytes are written as escapes so that the encoding of this source file cannot change
        // them.
        QTest::newRow("program literal")
            << QByteArray("\x54\xED\x74\x75\x6C\x6F") << QStringLiteral("Título");
        QTest::newRow("euro and quotes") << QByteArray("\x80\x93\x94") << QStringLiteral("€“”");
        QTest::newRow("separator") << QByteArray("\xA6") << QStringLiteral("¦");
        QTest::newRow("undefined bytes are controls")
            << QByteArray("\x81\x8D\x8F\x90\x9D") << QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D");
        QTest::newRow("title") << QByteArray("Calend\xE1rio QUORVAN") << QStringLiteral("Calendário QUORVAN");
    }
    void characters()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(fromCp1252(bytes.toStdString()), text);
        QCOMPARE(QByteArray::fromStdString(toCp1252(text)), bytes);
    }

    void charactersOutsideTheCodePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("greek") << QStringLiteral("a\u03A9b") << QByteArray("a?b");
        // Byte 0x80 is the euro sign, which leaves U+0080 without a byte of its own. U+0081 does
        // have one, because the page leaves 0x81 undefined.
        QTest::newRow("C1 control that the page defines") << QStringLiteral("\u0080") << QByteArray("?");
        // The emoji takes two UTF-16 units in the QString, yet must give one question mark, not
        // two.
        QTest::newRow("beyond the first plane is one character")
            << QStringLiteral("x\U0001F600y") << QByteArray("x?y");
    }
    void charactersOutsideTheCodePage()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(QByteArray::fromStdString(toCp1252(text)), bytes);
    }

    void unencodableCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unencodable");
        // The question mark in this text is a real character of the page and must not be mistaken
        // for the substitute.
        QTest::newRow("all in the code page") << QStringLiteral("Calendário € “ok” ¦ ?") << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("each once, in order")
            << QStringLiteral("\u03A9a\u0416\u03A9b\u0416\u4E2D") << QStringLiteral("\u03A9\u0416\u4E2D");
        QTest::newRow("C1 control that the page defines")
            << QStringLiteral("a\u0080") << QStringLiteral("\u0080");
        QTest::newRow("undefined bytes' controls can be stored")
            << QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D") << QString();
        QTest::newRow("beyond the first plane is one character")
            << QStringLiteral("x\U0001F600y\U0001F600\U0001F601") << QStringLiteral("\U0001F600\U0001F601");
        QTest::newRow("lone surrogate")
            << QString(QChar(0xD800)) + QStringLiteral("a") << QString(QChar(0xD800));
    }
    void unencodableCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QString, unencodable);
        QCOMPARE(calend::unencodableCharacters(text), unencodable);
        // Exactly the characters a stored text loses: each named one is lost, the rest are kept.
        QString kept = text;
        // Steps by whole characters: two emoji are four units, visited at 0 and 2. A high
        // surrogate standing last counts as one unit, so the lone surrogate row is handled too.
        for (qsizetype i = 0; i < unencodable.size();) {
            const qsizetype length = unencodable[i].isHighSurrogate() && i + 1 < unencodable.size() ? 2 : 1;
            const QString character = unencodable.mid(i, length);
            QVERIFY(fromCp1252(toCp1252(character)) != character);
            // Removes every occurrence, which matches each character being named once: the "each
            // once" row is left with "ab".
            kept.remove(character);
            i += length;
        }
        QCOMPARE(fromCp1252(toCp1252(kept)), kept);
    }
};

QTEST_APPLESS_MAIN(TestCp1252)
#include "test_cp1252.moc"
