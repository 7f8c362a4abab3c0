// Windows-1252 bytes to text and back: every stored byte survives the screen.
#include "widgets/cp1252.h"

#include <QTest>

using namespace calend;

class TestCp1252 : public QObject
{
    Q_OBJECT

private slots:
    void everyByteRoundTrips()
    {
        std::string all;
        for (int byte = 0; byte < 256; ++byte)
            all.push_back(static_cast<char>(byte));
        const QString text = fromCp1252(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(toCp1252(text), all);
    }

    void characters_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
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
        QTest::newRow("C1 control that the page defines") << QStringLiteral("\u0080") << QByteArray("?");
        QTest::newRow("beyond the first plane is one character")
            << QStringLiteral("x\U0001F600y") << QByteArray("x?y");
    }
    void charactersOutsideTheCodePage()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(QByteArray::fromStdString(toCp1252(text)), bytes);
    }
};

QTEST_APPLESS_MAIN(TestCp1252)
#include "test_cp1252.moc"
