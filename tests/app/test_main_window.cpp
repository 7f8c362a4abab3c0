// The main window's life: creation with the stored settings, the pages' show
// actions, and closing.
#include "app/error_box.h"
#include "storage/settings.h"
#include "tests/support/read_only.h"
#include "tests/support/window_fixture.h"
#include "widgets/completing_combo.h"
#include "widgets/month_calendar.h"
#include "widgets/page_control.h"
#include "widgets/string_grid.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

using namespace calend;

// Checks the window from outside, by comparing its widgets and the files it leaves in a data
// folder. Apart from errorBoxText, a test makes its own WindowFixture, writes the stored files it
// needs and only then calls start() or create(), because the settings are read while the window is
// being made. Widgets are looked up by object name with ui<T>(), and the messages for the user are
// collected in f.errors. A settings cell is given as column, then row: row 0 holds top, left,
// width, height and page name, row 1 the font values, row 2 the S/N flags. A slot ending in _data
// supplies the rows for the slot of the same name, which runs once per row.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // No settings file is written first, so the values compared here are the built-in defaults. A
    // change to a default has to be made here as well.
    void firstStartUsesDefaultsAndCreatesTheFolder()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        QVERIFY(QDir(f.dataFolder()).exists());
        QVERIFY(f.errors.isEmpty());
        QCOMPARE(w.windowTitle(), QStringLiteral("F_CALENDARIO - V: 18/10/2021"));
        QCOMPARE(w.windowTop(), 10);
        QCOMPARE(w.windowLeft(), 10);
        QCOMPARE(w.windowWidth(), 261);
        QCOMPARE(w.windowHeight(), 319);
        QVERIFY(!w.isMinimized());
        QCOMPARE(ui<PageControl>(w, "PC_GERAL")->activePage(), ui<CalendarPage>(w, "TS_CALEND"));
        QCOMPARE(ui<MonthCalendar>(w, "CALEND")->fontSize(), 8);
        QCOMPARE(ui<MonthCalendar>(w, "CALEND")->date(), f.today);
        QCOMPARE(ui<CompletingComboBox>(w, "CB_FONTE")->text(), QStringLiteral("8"));
        QCOMPARE(ui<CompletingComboBox>(w, "CB_FONTEXT")->text(), QStringLiteral("8"));
        QCOMPARE(ui<CompletingComboBox>(w, "CB_FONTNAME")->text(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(ui<StringGrid>(w, "GRID_SITES")->defaultRowHeight(), 18);
        QCOMPARE(ui<StringGrid>(w, "GRID_ANOTA")->defaultRowHeight(), 18);
        QCOMPARE(ui<QPlainTextEdit>(w, "E_NOTAS")->font().pointSize(), 8);
        QVERIFY(ui<QCheckBox>(w, "CB_AUTORUN")->isChecked());
        QVERIFY(!ui<QCheckBox>(w, "CB_MINIMIZE")->isChecked());
        QCOMPARE(ui<LinkListPage>(w, "TS_SITE")->currentRow(), 1);
        QCOMPARE(ui<LinkListPage>(w, "TS_EXEC")->currentRow(), 1);
        QCOMPARE(ui<StringGrid>(w, "GRID_SITES")->colWidth(0), 180);
        QCOMPARE(ui<StringGrid>(w, "GRID_EXEC")->colWidth(1), 900);
        // The field shows the folder with the platform's own separators, so the fixture's path is
        // converted before the comparison.
        QCOMPARE(ui<QLineEdit>(w, "E_DIR_PARAM")->text(), QDir::toNativeSeparators(f.dataFolder()));
        // The calendar page's show action saved the settings at the first display.
        const QByteArray saved = f.readData(QStringLiteral("CALENDARIO_SISTEMA.TXT"));
        // Column 4 of row 0 is the page name. The calendar page is stored as CALENDARIO, not under
        // its object name TS_CALEND.
        QCOMPARE(fileCell(saved, 4, 0), QStringLiteral("CALENDARIO"));
        // The S in column 0 of row 2 is the stored form of the checked CB_AUTORUN box above.
        QCOMPARE(fileCell(saved, 0, 2), QStringLiteral("S"));
    }

    void storedSettingsAreApplied()
    {
        WindowFixture f;
        // Each value differs from its default, so a cell that was not applied would show up as the
        // default in the checks below.
        f.writeData(QStringLiteral("CALENDARIO_SISTEMA.TXT"), settingsFile({{0, 0, QStringLiteral("40")},
                                                                            {1, 0, QStringLiteral("50")},
                                                                            {2, 0, QStringLiteral("400")},
                                                                            {3, 0, QStringLiteral("300")},
                                                                            {0, 1, QStringLiteral("12")},
                                                                            {1, 1, QStringLiteral("40")},
                                                                            {2, 1, QStringLiteral("Verdana")},
                                                                            {0, 2, QStringLiteral("N")}}));
        TF_CALENDARIO &w = f.start();
        QCOMPARE(w.windowTop(), 40);
        QCOMPARE(w.windowLeft(), 50);
        QCOMPARE(w.windowWidth(), 400);
        QCOMPARE(w.windowHeight(), 300);
        QCOMPARE(ui<MonthCalendar>(w, "CALEND")->fontSize(), 12);
        QCOMPARE(ui<CompletingComboBox>(w, "CB_FONTE")->text(), QStringLiteral("12"));
        // Both combos must read the 12 of cell (0, 1); the 40 stored beside it in cell (1, 1)
        // appears in neither.
        QCOMPARE(ui<CompletingComboBox>(w, "CB_FONTEXT")->text(), QStringLiteral("12"));
        QCOMPARE(ui<QPlainTextEdit>(w, "M_ANOTA")->font().pointSize(), 12);
        // Row height follows the font size: 8 points gave 18 on a first start, 12 points give 22
        // here. GRID_SISTEMA on the next line stays at 18, so its rows do not follow the stored
        // size.
        QCOMPARE(ui<StringGrid>(w, "GRID_EXEC")->defaultRowHeight(), 22);
        QCOMPARE(ui<StringGrid>(w, "GRID_SISTEMA")->defaultRowHeight(), 18);
        QCOMPARE(ui<QPlainTextEdit>(w, "E_NOTAS")->font().family(), QStringLiteral("Verdana"));
        QCOMPARE(ui<StringGrid>(w, "GRID_SITES")->font().family(), QStringLiteral("Verdana"));
        QVERIFY(!ui<QCheckBox>(w, "CB_AUTORUN")->isChecked());
    }

    // The stored name is matched with its case. A name that matches no storable page, such as
    // "sites" or "PARAM", falls back to the calendar page and does not leave the window without a
    // page.
    void settingsChooseThePage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("page");
        QTest::newRow("sites") << "SITES"
                               << "TS_SITE";
        QTest::newRow("lower case is not a page name") << "sites"
                                                       << "TS_CALEND";
        QTest::newRow("notes") << "NOTAS"
                               << "TS_NOTA";
        QTest::newRow("exec") << "EXEC"
                              << "TS_EXEC";
        QTest::newRow("annotations") << "ANOTA"
                                     << "TS_ANOTA";
        QTest::newRow("parameters are not stored") << "PARAM"
                                                   << "TS_CALEND";
    }
    void settingsChooseThePage()
    {
        // QFETCH finds a column by the variable's name and type, so both must agree with the
        // addColumn calls in the _data slot.
        QFETCH(QString, stored);
        QFETCH(QString, page);
        WindowFixture f;
        f.writeData(QStringLiteral("CALENDARIO_SISTEMA.TXT"), settingsFile({{4, 0, stored}}));
        TF_CALENDARIO &w = f.start();
        QCOMPARE(ui<PageControl>(w, "PC_GERAL")->activePage()->objectName(), page);
    }

    void sitesPageAtStartLoadsItsFileAndSavesItsName()
    {
        WindowFixture f;
        f.writeData(QStringLiteral("CALENDARIO_SISTEMA.TXT"),
                    settingsFile({{4, 0, QStringLiteral("SITES")}}));
        f.writeData(QStringLiteral("CALENDARIO_SITES.TXT"),
                    tableFile(2, {{QStringLiteral("x"), QStringLiteral("y")},
                                  {QStringLiteral("Busca"), QStringLiteral("www.example.com")}}));
        TF_CALENDARIO &w = f.start();
        // Cells are addressed column first: (1, 1) is the second value of the second row written
        // above.
        QCOMPARE(ui<StringGrid>(w, "GRID_SITES")->table().cell(1, 1), std::string("www.example.com"));
        // The file holds "x" in this cell, yet the grid must show its own heading, so the heading
        // row is not taken from the file. Table cells are single-byte strings, in which \xED is í;
        // the escape ends there because the following t is not a hex digit.
        QCOMPARE(ui<StringGrid>(w, "GRID_SITES")->table().cell(0, 0), std::string("T\xEDtulo"));
        QCOMPARE(fileCell(f.readData(QStringLiteral("CALENDARIO_SISTEMA.TXT")), 4, 0),
                 QStringLiteral("SITES"));
    }

    // The top cell is the first value used, so its failure leaves all later steps undone: the
    // stored NOTAS page is not opened, and rows and column widths keep the values they had before
    // the settings were applied.
    void badTopCellStopsCreationAtThatStep()
    {
        WindowFixture f;
        f.writeData(QStringLiteral("CALENDARIO_SISTEMA.TXT"),
                    settingsFile({{0, 0, QStringLiteral("12-3")}, {4, 0, QStringLiteral("NOTAS")}}));
        TF_CALENDARIO &w = f.create();
        // Comparing the whole list also proves that reading stopped after one message.
        QCOMPARE(f.errors,
                 QStringList{QStringLiteral("Erro ao ler \"%1\". '12-3' is not a valid integer value")
                                 .arg(f.shownPath(QStringLiteral("CALENDARIO_SISTEMA.TXT")))});
        // No minimize flag is stored here; the failed creation alone makes the window start
        // minimized.
        QVERIFY(w.startsMinimized());
        QCOMPARE(ui<PageControl>(w, "PC_GERAL")->activePage(), nullptr);
        // A complete start selects row 1 and sets this grid's first column to 180. Row 0 and the
        // default width show that those steps were not reached.
        QCOMPARE(ui<LinkListPage>(w, "TS_SITE")->currentRow(), 0);
        QCOMPARE(ui<StringGrid>(w, "GRID_SITES")->colWidth(0), StringGrid::kDefaultColWidth);
        // Restored by the user, it has its designed place and size and shows no
        // page until one is chosen. (Shown normal at once: the headless platform
        // moves minimized windows about.)
        w.showNormal();
        QCoreApplication::processEvents();
        QCOMPARE(w.windowLeft(), 448);
        QCOMPARE(w.windowTop(), 242);
        QCOMPARE(w.windowWidth(), 607);
        QCOMPARE(w.windowHeight(), 334);
        QCOMPARE(ui<PageControl>(w, "PC_GERAL")->activePage(), nullptr);
        // The page buttons must still work after a failed creation, or the user would be left with
        // an empty window.
        ui<QToolButton>(w, "BU_NOTAS")->click();
        QCOMPARE(ui<PageControl>(w, "PC_GERAL")->activePage(), ui<QWidget>(w, "TS_NOTA"));
    }

    void countsThatAreNotNumbers()
    {
        WindowFixture f;
        // The file's first two lines are the table's counts. With words in their place no cell can
        // be read at all.
        f.writeData(QStringLiteral("CALENDARIO_SISTEMA.TXT"), "six\r\nsix\r\n");
        TF_CALENDARIO &w = f.start();
        // The message names the file.
        QCOMPARE(f.errors, QStringList{QStringLiteral("Erro ao ler \"%1\". Invalid numeric input")
                                           .arg(f.shownPath(QStringLiteral("CALENDARIO_SISTEMA.TXT")))});
        QVERIFY(w.startsMinimized());
        // The next save replaces the bad file with the grid as it stands, after keeping it.
        QVERIFY(w.close());
        const QByteArray saved = f.readData(QStringLiteral("CALENDARIO_SISTEMA.TXT"));
        // The saved file is a whole 6 by 6 table again, and its width cell carries the window's
        // present width.
        QVERIFY(saved.startsWith("6\r\n6\r\n"));
        QCOMPARE(fileCell(saved, 2, 0), QString::number(w.windowWidth()));
        QCOMPARE(f.readData(QStringLiteral("CALENDARIO_SISTEMA.TXT.bak")), QByteArray("six\r\nsix\r\n"));
    }

    void startMinimizedRunsTheShowActionAtTheFirstRestore()
    {
        WindowFixture f;
        f.writeData(QStringLiteral("CALENDARIO_SISTEMA.TXT"),
                    settingsFile({{1, 2, QStringLiteral("S")}, {4, 0, QStringLiteral("SITES")}}));
        f.writeData(QStringLiteral("CALENDARIO_SITES.TXT"),
                    tableFile(2, {{}, {QStringLiteral("a"), QStringLiteral("b")}}));
        TF_CALENDARIO &w = f.start();
        QVERIFY(w.startsMinimized());
        // The Sites page is already chosen, but its file is read by the show action, which waits
        // until the window is really shown. Until then the cell is empty.
        QCOMPARE(ui<StringGrid>(w, "GRID_SITES")->table().cell(1, 1), std::string());
        w.showNormal();
        QCoreApplication::processEvents();
        QCOMPARE(ui<StringGrid>(w, "GRID_SITES")->table().cell(1, 1), std::string("b"));
        // Minimizing and restoring again runs nothing more.
        ui<StringGrid>(w, "GRID_SITES")->table().setCell(1, 1, "edited");
        // The grid now differs from the file, which still holds "b". A second run of the show
        // action would load the file again and bring "b" back.
        w.showMinimized();
        w.showNormal();
        QCoreApplication::processEvents();
        QCOMPARE(ui<StringGrid>(w, "GRID_SITES")->table().cell(1, 1), std::string("edited"));
    }

    void closeWritesTheSettingsEvenWhenNothingChanged()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        // The first display has already saved the settings. With that file removed, one that
        // exists after close() can only come from the close.
        QFile::remove(f.dataPath(QStringLiteral("CALENDARIO_SISTEMA.TXT")));
        QVERIFY(w.close());
        QVERIFY(QFile::exists(f.dataPath(QStringLiteral("CALENDARIO_SISTEMA.TXT"))));
    }

    void closeThatCannotSaveKeepsTheWindowOpen()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        // Drops any message from the start, so that the list compared below holds just what the
        // refused close reports.
        f.errors.clear();
        {
            // The folder and the file are both locked, since a save may either replace the file,
            // which needs the folder, or write into it. The locks end with this block, which lets
            // the last close succeed.
            ReadOnly locked(f.dataFolder());
            ReadOnly lockedFile(f.dataPath(QStringLiteral("CALENDARIO_SISTEMA.TXT")));
            // Permissions do not stop every account, root for one. Where the lock has no effect
            // the save would succeed, so the test is skipped.
            if (!locked.holds())
                QSKIP(locked.whyNot());
            QVERIFY(!w.close());
            QVERIFY(w.isVisible());
            QCOMPARE(f.errors, QStringList{QStringLiteral("File access denied")});
            // The collected message has no full stop; the box text adds it. The calend:: prefix is
            // needed because the slot errorBoxText hides the function of that name inside this
            // class.
            QCOMPARE(calend::errorBoxText(f.errors.constFirst()), QStringLiteral("File access denied."));
        }
        // A later close tries again.
        QVERIFY(w.close());
    }

    // The save comes before the new page counts as visible, so the stored name lags one page
    // behind: going to Sites stores CALENDARIO, going on to the notes stores SITES. Closing stores
    // the page then on screen, NOTAS.
    void showActionSavesThePageVisibleBefore()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        const QString settings = QStringLiteral("CALENDARIO_SISTEMA.TXT");
        ui<QToolButton>(w, "BU_SITE")->click();
        QCOMPARE(ui<PageControl>(w, "PC_GERAL")->activePage(), ui<LinkListPage>(w, "TS_SITE"));
        QCOMPARE(fileCell(f.readData(settings), 4, 0), QStringLiteral("CALENDARIO"));
        ui<QToolButton>(w, "BU_NOTAS")->click();
        QCOMPARE(fileCell(f.readData(settings), 4, 0), QStringLiteral("SITES"));
        QVERIFY(w.close());
        QCOMPARE(fileCell(f.readData(settings), 4, 0), QStringLiteral("NOTAS"));
    }

    void showingTheVisiblePageAgainRunsNothing()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        ui<QToolButton>(w, "BU_SITE")->click();
        // The text exists only in the grid. If the second click ran the show action again, loading
        // would wipe it out.
        ui<StringGrid>(w, "GRID_SITES")->table().setCell(1, 1, "typed");
        ui<QToolButton>(w, "BU_SITE")->click();
        QCOMPARE(ui<StringGrid>(w, "GRID_SITES")->table().cell(1, 1), std::string("typed"));
    }

    void noTabIsEverShown()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        QCOMPARE(ui<PageControl>(w, "PC_GERAL")->pageCount(), 7);
        ui<QToolButton>(w, "BU_EXEC")->click();
        ui<QAction>(w, "Parmetros1")->trigger();
        ui<QAction>(w, "Sistema")->trigger();
        QVERIFY(w.findChildren<QTabBar *>().isEmpty());
        int visiblePages = 0;
        // isVisible() is true only when the parents are visible too, so this count needs a window
        // that is shown. Exactly one of the seven pages may pass.
        for (int i = 0; i < ui<PageControl>(w, "PC_GERAL")->pageCount(); ++i)
            visiblePages += ui<PageControl>(w, "PC_GERAL")->page(i)->isVisible() ? 1 : 0;
        QCOMPARE(visiblePages, 1);
    }

    void windowStoredOffEveryScreenComesBack()
    {
        WindowFixture f;
        f.writeData(QStringLiteral("CALENDARIO_SISTEMA.TXT"), settingsFile({{0, 0, QStringLiteral("5000")},
                                                                            {1, 0, QStringLiteral("9000")},
                                                                            {2, 0, QStringLiteral("300")},
                                                                            {3, 0, QStringLiteral("200")}}));
        TF_CALENDARIO &w = f.start();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // The whole frame must lie inside the usable screen area, not just a corner of it. Only
        // the position is corrected: the stored 300 by 200 is kept.
        QVERIFY(area.contains(w.frameGeometry()));
        QCOMPARE(w.windowWidth(), 300);
        QCOMPARE(w.windowHeight(), 200);
    }

    // The rows fit one rule: a stop is added when the last character sorts after the full stop
    // (0x2E). The d of "found" (0x64) gets one; a stop itself, a closing bracket (0x29) and an
    // empty message are left as they are.
    void errorBoxText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "File not found"
                                << "File not found.";
        QTest::newRow("quote") << "'x' is not a valid integer value"
                               << "'x' is not a valid integer value.";
        QTest::newRow("full stop") << "Done."
                                   << "Done.";
        QTest::newRow("closing bracket sorts before the stop") << "(x)"
                                                               << "(x)";
        QTest::newRow("empty") << ""
                               << "";
    }
    void errorBoxText()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(calend::errorBoxText(message), shown);
    }
};

// Supplies main() with the application object that widgets need, then runs the private slots. The
// moc file is included below because a class with Q_OBJECT defined in a .cpp file needs its
// generated code in the same unit.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
