#include "storage/errors.h"
#include "storage/text_routines.h"
#include "test_strings.h"

#include <QtTest>
#include <string>
#include <vector>

using calend::CAMPOS;

using Fields = std::vector<std::string>;

namespace {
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
    void separaCampos_data();
    void separaCampos();
    void separaCamposKeepsFirst400Fields_data();
    void separaCamposKeepsFirst400Fields();
};

void TestTextRoutines::valorInteiro_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::addColumn<std::string>("message");

    QTest::newRow("units and blanks") << std::string("  12px ") << true << 12 << std::string();
    QTest::newRow("letters") << std::string("abc") << true << 0 << std::string();
    QTest::newRow("empty") << std::string() << true << 0 << std::string();
    QTest::newRow("point dropped") << std::string("1.5") << true << 15 << std::string();
    QTest::newRow("comma dropped") << std::string("3,5") << true << 35 << std::string();
    QTest::newRow("negative") << std::string("-7") << true << -7 << std::string();
    QTest::newRow("thirteen digits") << std::string("1234567890123") << true << 123456789 << std::string();
    QTest::newRow("negative, cut to nine")
        << std::string("-123456789012") << true << -12345678 << std::string();
    QTest::newRow("lone minus") << std::string("-") << false << 0
                                << std::string("'-' is not a valid integer value");
    QTest::newRow("inner minus") << std::string("5-3") << false << 0
                                 << std::string("'5-3' is not a valid integer value");
    QTest::newRow("named after filtering")
        << std::string("5 - 3") << false << 0 << std::string("'5-3' is not a valid integer value");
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
    QTest::newRow("empty old") << std::string("abc") << std::string() << std::string("x")
                               << std::string("abc");
    QTest::newRow("new not searched again")
        << std::string("aaa") << std::string("a") << std::string("aa") << std::string("aaaaaa");

    // The 3000 characters are numbered so a cut in the wrong place shows.
    std::string tail;
    for (int i = 0; tail.size() < 3000; ++i)
        tail += std::to_string(i % 10);
    tail.resize(3000);
    QTest::newRow("rest cut to 2550") << "0123456789#" + tail << std::string("#") << std::string("-")
                                      << "0123456789-" + tail.substr(0, 2550);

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

void TestTextRoutines::separaCampos_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<Fields>("expected"); // entries 0 to 5; every entry held "z" before

    QTest::newRow("two fields") << "a" + S + "b" + S << 2 << Fields{"a", "b", "z", "z", "z", "z"};
    QTest::newRow("empty middle field") << "a" + S + S + "c" + S << 3 << Fields{"a", "", "c", "z", "z", "z"};
    QTest::newRow("blank line") << std::string("   ") << 3 << Fields{"", "", "", "z", "z", "z"};
    QTest::newRow("stops after n") << "a" + S + "b" + S + "c" + S << 2
                                   << Fields{"a", "b", "z", "z", "z", "z"};
    QTest::newRow("fewer fields than n") << std::string("a") << 3 << Fields{"a", "", "", "z", "z", "z"};
    QTest::newRow("blanks kept inside") << " a " + S + " b" << 2 << Fields{" a ", " b", "z", "z", "z", "z"};
    QTest::newRow("zero clears all") << "a" + S + "b" + S + "c" + S << 0 << Fields{"a", "b", "c", "", "", ""};
    QTest::newRow("zero, empty text") << std::string() << 0 << Fields{"", "", "", "", "", ""};
    QTest::newRow("negative appends") << "a" + S + "b" << -1 << Fields{"za", "zb", "z", "z", "z", "z"};
    QTest::newRow("negative, blank text") << std::string(" ") << -1 << Fields{"z", "z", "z", "z", "z", "z"};
}

void TestTextRoutines::separaCampos()
{
    QFETCH(std::string, text);
    QFETCH(int, n);
    QFETCH(Fields, expected);

    CAMPOS.fill("z");
    calend::SEPARA_CAMPOS(text, n, S);
    for (std::size_t i = 0; i < expected.size(); ++i)
        QCOMPARE(CAMPOS[i], expected[i]);
}

void TestTextRoutines::separaCamposKeepsFirst400Fields_data()
{
    QTest::addColumn<int>("n");
    QTest::newRow("all fields") << 0;
    QTest::newRow("n past the buffer") << 500;
}

void TestTextRoutines::separaCamposKeepsFirst400Fields()
{
    QFETCH(int, n);

    std::string line;
    for (int i = 0; i < 450; ++i)
        line += "f" + std::to_string(i) + S;
    CAMPOS.fill("z");
    calend::SEPARA_CAMPOS(line, n, S);
    QCOMPARE(CAMPOS[0], std::string("f0"));
    QCOMPARE(CAMPOS[399], std::string("f399"));
}

QTEST_APPLESS_MAIN(TestTextRoutines)
#include "test_text_routines.moc"
