// What the user stored survives: a list whose file did not load is backed up
// before it is saved over, control bytes never reach a cell, a list cannot grow
// past what its file may hold, outside changes are not overwritten without a
// question, and characters the file cannot hold are named before a save.
#include "storage/file_stamp.h"
#include "storage/interrupted_saves.h"
#include "tests/support/user_input.h"
#include "tests/support/window_fixture.h"
#include "widgets/completing_combo.h"

#include <QStatusBar>

using namespace calend;

namespace {

const QString kSites = QStringLiteral("CALENDARIO_SITES.TXT");
const QString kNotes = QStringLiteral("CALENDARIO_NOTAS.TXT");
const QString kSettings = QStringLiteral("CALENDARIO_SISTEMA.TXT");
const QStringList kHeadings{QStringLiteral("Título"), QStringLiteral("Sites")};

QByteArray sitesFile(const QList<QStringList> &entries)
{
    return tableFile(2, QList<QStringList>{kHeadings} + entries);
}

} // namespace

class TestNothingLost : public QObject
{
    Q_OBJECT

private slots:
    void aFileThatDidNotLoadIsBackedUpAtTheFirstSave_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("more rows than a list may hold")
            << QByteArray("2\r\n2000000\r\nT\xA6S\xA6\r\n")
            << QStringList{QStringLiteral("Invalid numeric input")};
        QTest::newRow("line ends of lone CRs") << QByteArray("2\r3\rT\xA6S\xA6\rAgenda\xA6"
                                                             "agenda.xls\xA6\rBusca\xA6www.busca.com\xA6\r")
                                               << QStringList();
    }
    void aFileThatDidNotLoadIsBackedUpAtTheFirstSave()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QStringList, errors);
        WindowFixture f;
        f.answers.insert(QuestionId::BackupKept, QStringLiteral("OK")); // the file did not load whole
        TF_CALENDARIO &w = f.start();
        f.writeData(kSites, stored);
        press(ui<QToolButton>(w, "BU_SITE"));
        QCOMPARE(f.errors, errors);
        press(ui<QToolButton>(w, "BU_SITE_SALVA"));
        QCOMPARE(f.readData(kSites + QStringLiteral(".bak")), stored);
        QVERIFY(ui<QStatusBar>(w, "StatusBar1")->currentMessage().contains(kSites + QStringLiteral(".bak")));
        // Told in a box as well, with the whole path, which the status bar cuts off.
        QVERIFY(f.questions.last().endsWith(f.shownPath(kSites + QStringLiteral(".bak"))));
        // Saved once, the list is the file's again: no further backup.
        QVERIFY(QFile::remove(f.dataPath(kSites + QStringLiteral(".bak"))));
        press(ui<QToolButton>(w, "BU_SITE_SALVA"));
        QVERIFY(!QFile::exists(f.dataPath(kSites + QStringLiteral(".bak"))));
    }

    // A save in place killed half-way left the list cut short and its old contents
    // in a copy beside it: the next start puts them back and says so.
    void aSaveCutShortIsUndoneAtTheNextStart()
    {
        WindowFixture f;
        const QByteArray old = sitesFile({{QStringLiteral("Agenda"), QStringLiteral("agenda.xls")}});
        const QByteArray writing = sitesFile({{QStringLiteral("Agenda"), QStringLiteral("agenda.xls")},
                                              {QStringLiteral("Busca"), QStringLiteral("www.busca.com")}});
        const QString copy = kSites + QStringLiteral(".old-2147483646-0a1b2c3d4e5f");
        f.writeData(copy, old);
        f.writeData(copy + QStringLiteral(".new"), QByteArray::fromStdString(calend::intentText(
                                                       {static_cast<std::uint64_t>(writing.size()),
                                                        calend::contentHash(writing.toStdString())})));
        f.writeData(kSites, writing.left(writing.size() / 2));
        f.start();
        QCOMPARE(f.readData(kSites), old);
        QVERIFY(!QFile::exists(f.dataPath(copy)));
        QCOMPARE(f.errors.size(), 1);
        QVERIFY(f.errors[0].contains(f.shownPath(kSites)));
        QVERIFY(f.errors[0].contains(QStringLiteral("interrompida")));
    }

    void aByteOrderMarkIsSkipped()
    {
        WindowFixture f;
        f.writeData(kSites,
                    "\xEF\xBB\xBF" + sitesFile({{QStringLiteral("Agenda"), QStringLiteral("agenda.xls")}}));
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_SITE"));
        QCOMPARE(fromCp1252(ui<StringGrid>(w, "GRID_SITES")->table().cell(1, 1)),
                 QStringLiteral("agenda.xls"));
        press(ui<QToolButton>(w, "BU_SITE_SALVA"));
        QCOMPARE(f.readData(kSites), sitesFile({{QStringLiteral("Agenda"), QStringLiteral("agenda.xls")}}));
    }

    void lineBreaksAndSeparatorsNeverReachACell_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("stored");
        QTest::newRow("line break") << QStringLiteral("um\ndois") << QStringLiteral("xum dois");
        QTest::newRow("CR LF and a trailing break")
            << QStringLiteral("um\r\ndois\r\n") << QStringLiteral("xum dois");
        QTest::newRow("Ctrl-Z and the separator") << QStringLiteral("a\x1A"
                                                                    "b\u00A6c")
                                                  << QStringLiteral("xabc");
    }
    void lineBreaksAndSeparatorsNeverReachACell()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, stored);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_SITE"));
        auto *grid = ui<StringGrid>(w, "GRID_SITES");
        typeIntoCell(grid, 1, 1, QStringLiteral("x"), pasted);
        QCOMPARE(fromCp1252(grid->table().cell(1, 1)), stored);
        press(ui<QToolButton>(w, "BU_SITE_SALVA"));
        QCOMPARE(f.readData(kSites), sitesFile({{QString(), stored}}));
    }

    void aPickedFileNameIsFilteredOrRefused()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_EXEC"));
        f.dialog->confirm = true;
        f.dialog->choice = QStringLiteral("/dados/um\nnome.csv");
        press(ui<QToolButton>(w, "BU_EXEC_PESQ"));
        QCOMPARE(fromCp1252(ui<StringGrid>(w, "GRID_EXEC")->table().cell(1, 1)),
                 QStringLiteral("/dados/um nome.csv"));
        // A name the file cannot hold would name nothing once stored: refused.
        f.dialog->choice = QStringLiteral("/dados/отчёт.csv");
        press(ui<QToolButton>(w, "BU_EXEC_PESQ"));
        QCOMPARE(f.errors.size(), 1);
        QVERIFY2(f.errors.constFirst().contains(QStringLiteral("/dados/отчёт.csv")),
                 qPrintable(f.errors.constFirst()));
        QCOMPARE(fromCp1252(ui<StringGrid>(w, "GRID_EXEC")->table().cell(1, 1)),
                 QStringLiteral("/dados/um nome.csv"));
    }

    // The error box names a path with its real characters, even those the data
    // files' code page cannot hold.
    void errorsNamePathsAsTheyAre()
    {
        WindowFixture f;
        f.programFolder = QStringLiteral("Программы");
        QVERIFY(QDir().mkpath(f.exeFolder()));
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_NOTAS"));
        QVERIFY(QDir().mkpath(f.dataPath(kNotes))); // a folder in the file's place
        ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(QStringLiteral("texto"));
        press(ui<QToolButton>(w, "BU_NOTAS_SALVA"));
        QCOMPARE(f.errors.size(), 1);
        const QString expected = QStringLiteral("Cannot create file \"") + f.shownPath(kNotes) + u'"';
        QVERIFY2(f.errors.constFirst().startsWith(expected), qPrintable(f.errors.constFirst()));
    }

    void aFontNameCannotSplitTheSettingsRow()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        ui<CompletingComboBox>(w, "CB_FONTNAME")->setText(QStringLiteral("Ari\u00A6al\nX"));
        QVERIFY(w.close());
        const QByteArray saved = f.readData(kSettings);
        QCOMPARE(fileCell(saved, 2, 1), QStringLiteral("Arial X"));
        QCOMPARE(fileCell(saved, 0, 2), QStringLiteral("S"));
    }

    void aFullListRefusesAnotherRow()
    {
        WindowFixture f;
        QByteArray full = "2\r\n1000000\r\n";
        full.reserve(4'100'000);
        for (int row = 0; row < 1'000'000; ++row)
            full += "\xA6\xA6\r\n";
        f.writeData(kSites, full);
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_SITE"));
        auto *grid = ui<StringGrid>(w, "GRID_SITES");
        QCOMPARE(grid->table().rowCount(), 1'000'000);
        press(ui<QToolButton>(w, "BU_SITE_MAIS"));
        QCOMPARE(grid->table().rowCount(), 1'000'000);
        QCOMPARE(f.errors.size(), 1);
        QVERIFY(f.errors.constFirst().contains(QStringLiteral("1000000")));
    }

    void anOutsideChangeIsNotOverwrittenWithoutAQuestion_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("fileAfter"); // the target of row 1 in the file
        QTest::addColumn<QString>("shown");
        QTest::newRow("cancel") << "Cancelar"
                                << "de fora"
                                << "daqui";
        QTest::newRow("overwrite") << "Sobrescrever"
                                   << "daqui"
                                   << "daqui";
        QTest::newRow("reload") << "Recarregar do disco"
                                << "de fora"
                                << "de fora";
    }
    void anOutsideChangeIsNotOverwrittenWithoutAQuestion()
    {
        QFETCH(QString, answer);
        QFETCH(QString, fileAfter);
        QFETCH(QString, shown);
        WindowFixture f;
        f.writeData(kSites, sitesFile({{QStringLiteral("A"), QStringLiteral("original")}}));
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_SITE"));
        auto *grid = ui<StringGrid>(w, "GRID_SITES");
        grid->table().setCell(1, 1, "daqui");
        f.writeData(kSites, sitesFile({{QStringLiteral("A"), QStringLiteral("de fora")}}));
        f.answers.insert(QuestionId::OverwriteOutsideChange, answer);
        press(ui<QToolButton>(w, "BU_SITE_SALVA"));
        QCOMPARE(f.questions.size(), 1);
        QCOMPARE(fileCell(f.readData(kSites), 1, 1), fileAfter);
        QCOMPARE(fromCp1252(grid->table().cell(1, 1)), shown);
        QCOMPARE(f.errors, QStringList());
    }

    void ownSavesAreNotOutsideChanges()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_SITE"));
        press(ui<QToolButton>(w, "BU_SITE_SALVA"));
        ui<StringGrid>(w, "GRID_SITES")->table().setCell(1, 1, "novo");
        press(ui<QToolButton>(w, "BU_SITE_SALVA"));
        QCOMPARE(f.questions, QStringList());
        QCOMPARE(fileCell(f.readData(kSites), 1, 1), QStringLiteral("novo"));
    }

    void charactersTheFileCannotHoldAreNamedBeforeASave_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("keep editing") << "Cancelar" << QByteArray("antes");
        QTest::newRow("save anyway") << "Gravar" << QByteArray("?d? ?");
    }
    void charactersTheFileCannotHoldAreNamedBeforeASave()
    {
        QFETCH(QString, answer);
        QFETCH(QByteArray, saved);
        WindowFixture f;
        f.writeData(kNotes, "antes");
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_NOTAS"));
        ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(QStringLiteral("Łdź ✓"));
        f.answers.insert(QuestionId::SaveUnstorable, answer);
        press(ui<QToolButton>(w, "BU_NOTAS_SALVA"));
        QCOMPARE(f.questions.size(), 1);
        QVERIFY(f.questions.constFirst().contains(QStringLiteral("Łź✓")));
        QCOMPARE(f.readData(kNotes), saved);
    }
};

QTEST_MAIN(TestNothingLost)
#include "test_nothing_lost.moc"
