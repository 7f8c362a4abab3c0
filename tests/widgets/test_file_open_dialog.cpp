// The browse dialog's filters: Windows' own dialog matches without regard to case by
// itself and knows no bracket patterns; Qt's dialog needs both cases spelt out.
#include "widgets/file_open_dialog.h"

#include <QTest>

using namespace calend;

class TestFileOpenDialog : public QObject
{
    Q_OBJECT

private slots:
    void filtersAsEachDialogMatchesThem_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("native");
        QTest::addColumn<QString>("shown");
        QTest::newRow("every file, Windows") << "Todos arquivos|*.*" << true << "Todos arquivos (*.*)";
        QTest::newRow("every file, Qt") << "Todos arquivos|*.*" << false << "Todos arquivos (*)";
        QTest::newRow("two patterns, Windows")
            << "Arquivos CSV / TXT|*.CSV;*.TXT" << true << "Arquivos CSV / TXT (*.CSV *.TXT)";
        QTest::newRow("two patterns, Qt") << "Arquivos CSV / TXT|*.CSV;*.TXT" << false
                                          << "Arquivos CSV / TXT (*.[Cc][Ss][Vv] *.[Tt][Xx][Tt])";
    }
    void filtersAsEachDialogMatchesThem()
    {
        QFETCH(QString, entry);
        QFETCH(bool, native);
        QFETCH(QString, shown);
        QCOMPARE(fileDialogNameFilters({entry}, native), QStringList{shown});
    }
};

QTEST_MAIN(TestFileOpenDialog)
#include "test_file_open_dialog.moc"
