// The two launch lists (sites and exec) and the annotations page, driven through
// the real window: what the user sees in the grids and the memo, what the shell
// is asked to open and what the files hold.
#include "tests/support/platform.h"
#include "tests/support/user_input.h"
#include "tests/support/window_fixture.h"
#include "widgets/page_control.h"
#include "widgets/string_grid.h"

#include <memory>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

using namespace calend;

using Rows = QList<QStringList>;

namespace {

// Two tests delete this file after the window has started and then look for it again after
// pressing a page button. If it is back, showing that page saved the settings.
const QString kSettings = QStringLiteral("CALENDARIO_SISTEMA.TXT");
const QString kAnnotations = QStringLiteral("CALENDARIO_ANOTA.TXT");
// Row 0 of both lists holds these two cells, so entries count from row 1. The programs list uses
// the same second heading, "Sites", as the sites list.
const QStringList kHeadings{QStringLiteral("Título"), QStringLiteral("Sites")};

// One of the two lists with its controls.
struct ListPage
{
    // Pressing it switches to the list's page and shows the list's file there. The tests therefore
    // write the file first and press this afterwards.
    QToolButton *show;
    LinkListPage *page;
    StringGrid *grid;
    QToolButton *add;
    QToolButton *up;
    QToolButton *down;
    QToolButton *save;
    QToolButton *open;
    // Name of the data file, without a folder. It is handed to the fixture's writeData() and
    // readData().
    QString file;
};

// Finds the controls by their object names. A name other than "exec" gives the sites list,
// including the "annotations" that gridEditorDropsTheSeparator() passes, where the result is then
// left aside. The braces fill ListPage in the order of its fields, and five of those in a row are
// QToolButton pointers, so two swapped entries would still compile and press the wrong button.
ListPage listPage(TF_CALENDARIO &w, const QString &name)
{
    if (name == QLatin1String("exec"))
        return {ui<QToolButton>(w, "BU_EXEC"),        ui<LinkListPage>(w, "TS_EXEC"),
                ui<StringGrid>(w, "GRID_EXEC"),       ui<QToolButton>(w, "BU_EXEC_MAIS"),
                ui<QToolButton>(w, "BU_EXEC_SOBE"),   ui<QToolButton>(w, "BU_EXEC_DESCE"),
                ui<QToolButton>(w, "BU_EXEC_SALVA"),  ui<QToolButton>(w, "BU_EXEC_ABRE"),
                QStringLiteral("CALENDARIO_EXEC.TXT")};
    return {ui<QToolButton>(w, "BU_SITE"),         ui<LinkListPage>(w, "TS_SITE"),
            ui<StringGrid>(w, "GRID_SITES"),       ui<QToolButton>(w, "BU_SITE_MAIS"),
            ui<QToolButton>(w, "BU_SITE_SOBE"),    ui<QToolButton>(w, "BU_SITE_DESCE"),
            ui<QToolButton>(w, "BU_SITE_SALVA"),   ui<QToolButton>(w, "BU_SITE_ABRE"),
            QStringLiteral("CALENDARIO_SITES.TXT")};
}

// Reads the grid's table, not what the view paints, and turns its Windows-1252 text into a
// QString. The arguments are column first, then row. It is also used on the row just past the last
// one, where text of an earlier, longer list can remain.
QString cellText(StringGrid *grid, int col, int row)
{
    return fromCp1252(grid->table().cell(col, row));
}

// Rows `first` to the last shown one, two cells each.
Rows shownRows(StringGrid *grid, int first)
{
    Rows rows;
    // The table's row count is the limit, so text left in rows past it is not collected. The list
    // tests pass 1 to skip the headings; the annotations have no heading row and pass 0.
    for (int row = first; row < grid->table().rowCount(); ++row)
        rows << QStringList{cellText(grid, 0, row), cellText(grid, 1, row)};
    return rows;
}

// Rows as one readable line, so a failed comparison shows both sides.
QString described(const Rows &rows)
{
    // The rows {"a", "b"} and {"c", ""} become "[a] [b] / [c] []". The brackets tell an empty
    // cell, "[]", from one holding a space, "[ ]", a difference that several tests depend on.
    QStringList lines;
    for (const QStringList &row : rows)
        lines << u'[' + row.join(QStringLiteral("] [")) + u']';
    return lines.join(QStringLiteral(" / "));
}

// Puts the headings before the entries, so entries[0] lands in row 1 and a list of two entries
// makes a file of three rows.
QByteArray listFile(const Rows &entries)
{
    return tableFile(2, Rows{kHeadings} + entries);
}

// Types lines into a memo, pressing Enter between them.
void typeLines(QPlainTextEdit *memo, const QStringList &lines)
{
    // Enter goes before each line but the first, so no line break follows the last one. {"abc",
    // "def"} must end up as "abc||def" in the cell, and a closing Enter would add another "||" to
    // it.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(memo, Qt::Key_Return);
        typeText(memo, lines[i]);
    }
}

// Shows a list or the annotations with `rows`; when `hidden` is given, a longer
// list holding it in the row after the last was shown first, so that row keeps
// its text out of sight.
void showWithFile(WindowFixture &f, QToolButton *show, const QString &file, const Rows &fileRows,
                  const QString &hidden, const QStringList &hiddenRow)
{
    // With a heading and one entry in `fileRows`, the longer file has rows 0 to 2 and the hidden
    // text sits in row 2. Going to the calendar page in between makes the second press(show) a new
    // showing of the page, now with a file of two rows, so row 2 falls just outside the list.
    if (!hidden.isEmpty()) {
        f.writeData(file, tableFile(2, fileRows + Rows{hiddenRow}));
        press(show);
        press(ui<QToolButton>(*f.window, "BU_CALEND"));
    }
    f.writeData(file, tableFile(2, fileRows));
    press(show);
}

// The real opener, with what it would hand to the desktop recorded instead.
struct DesktopWithoutStarting : DesktopShellOpener
{
    QStringList started;
    // Empty means that the desktop took the request; any other text is the message the user should
    // see.
    QString failure; // what the desktop answers, as the Windows shell's refusal is told

protected:
    // Records the target even when it goes on to answer with a failure, so a refused request still
    // counts as handed over.
    QString start(const OpenRequest &request, const QString &, QWindow *) override
    {
        started << shellTarget(request);
        return failure;
    }
};

} // namespace

// Qt Test runs each private slot as a test. For a slot X with a matching X_data(), it calls
// X_data() first to fill a table and then X() once per row, so the two names must stay in step.
// Each test makes its own WindowFixture, so files, answers and recorded calls do not pass from one
// row to the next. The window that f.start() returns by reference is used while that fixture
// lives.
class TestListsAndAnnotations : public QObject
{
    Q_OBJECT

private slots:
    // ---- Link lists -------------------------------------------------------

    void listActions_data()
    {
        // The values streamed into each row below must follow the order and types of these
        // columns, and listActions() fetches them by the same names. `hidden` is text left in the
        // row after the last, `current` the row chosen before the actions, and `opened` the
        // targets handed to the shell.
        QTest::addColumn<QString>("list");
        QTest::addColumn<Rows>("entries");
        QTest::addColumn<QString>("hidden");
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<Rows>("expected");
        QTest::addColumn<int>("expectedRow");
        QTest::addColumn<QStringList>("opened");

        const QString sites = QStringLiteral("sites");
        const QString exec = QStringLiteral("exec");
        const QString old = QStringLiteral("velho.com");
        const QStringList a{QStringLiteral("Agenda"), QStringLiteral("agenda.xls")};
        const QStringList b{QStringLiteral("Busca"), QStringLiteral("www.busca.com")};
        const QStringList c{QStringLiteral("Contas"), QStringLiteral("/dados/contas.ods")};
        const QStringList blank{QString(), QString()};
        const QStringList noTarget{QStringLiteral("Agenda"), QString()};
        const QStringList noTitle{QString(), QStringLiteral("www.busca.com")};

        // The new row becomes current, so typing goes there and not over an entry.
        QTest::newRow("add a row") << sites << Rows{a} << QString() << 1 << QStringList{"add"}
                                   << Rows{a, blank} << 2 << QStringList();
        // The list has rows 0 and 1, and "velho.com" is still held in row 2. Adding a row brings
        // row 2 into the list, so it has to be emptied or the old entry would reappear.
        QTest::newRow("add clears the text a longer list left")
            << sites << Rows{a} << old << 1 << QStringList{"add"} << Rows{a, blank} << 2 << QStringList();
        // Entry c moves from row 3 to row 2, changing places with b, and the current row follows
        // the entry. Pressing the button again therefore carries the same entry further, as the
        // next row checks.
        QTest::newRow("up") << sites << Rows{a, b, c} << QString() << 3 << QStringList{"up"} << Rows{a, c, b}
                            << 2 << QStringList();
        QTest::newRow("up twice") << sites << Rows{a, b, c} << QString() << 3 << QStringList{"up", "up"}
                                  << Rows{c, a, b} << 1 << QStringList();
        // Row 1 is as high as an entry can go: one more step would exchange it with the headings
        // in row 0.
        QTest::newRow("up on row 1 does nothing")
            << sites << Rows{a, b} << QString() << 1 << QStringList{"up"} << Rows{a, b} << 1 << QStringList();
        QTest::newRow("up on the heading row does nothing")
            << sites << Rows{a, b} << QString() << 0 << QStringList{"up"} << Rows{a, b} << 0 << QStringList();
        // With two entries the rows are 0 to 2, so row 3 is the first one outside. It still holds
        // "velho.com", which a move up would bring into the list at row 2.
        QTest::newRow("up below the list does nothing")
            << sites << Rows{a, b} << old << 3 << QStringList{"up"} << Rows{a, b} << 3 << QStringList();
        QTest::newRow("down") << sites << Rows{a, b, c} << QString() << 1 << QStringList{"down"}
                              << Rows{b, a, c} << 2 << QStringList();
        QTest::newRow("down on the last row does nothing")
            << sites << Rows{a, b} << QString() << 2 << QStringList{"down"} << Rows{a, b} << 2
            << QStringList();
        QTest::newRow("down on the heading row does nothing")
            << sites << Rows{a, b} << QString() << 0 << QStringList{"down"} << Rows{a, b} << 0
            << QStringList();
        // Row 1 holds "Agenda" with no target and row 2 a target with no title. Moving row 1 down
        // exchanges them, and both empty cells come out as a single space, which the save then
        // writes to the file.
        QTest::newRow("empty cells come back as a space and are saved so")
            << sites << Rows{noTarget, noTitle} << QString() << 1 << QStringList{"down", "save"}
            << Rows{{" ", "www.busca.com"}, {"Agenda", " "}} << 2 << QStringList();
        QTest::newRow("open") << sites << Rows{a, b} << QString() << 2 << QStringList{"open"} << Rows{a, b}
                              << 2 << QStringList{"www.busca.com"};
        QTest::newRow("open with an empty target does nothing")
            << sites << Rows{noTarget} << QString() << 1 << QStringList{"open"} << Rows{noTarget} << 1
            << QStringList();
        // The expected row is 1, not 0: opening from the heading row moves the selection to the
        // first entry and opens that one.
        QTest::newRow("open on the heading row opens row 1")
            << sites << Rows{a, b} << QString() << 0 << QStringList{"open"} << Rows{a, b} << 1
            << QStringList{"agenda.xls"};
        // Row 2 is outside the list but still holds "velho.com", so reading the cell without
        // checking the row would open an entry the user cannot see.
        QTest::newRow("open below the list does nothing")
            << sites << Rows{a} << old << 2 << QStringList{"open"} << Rows{a} << 2 << QStringList();
        // An empty target opens nothing, but after a move the same cell holds a space, which is
        // not empty, so the shell is asked to open " ".
        QTest::newRow("open the single space a move left")
            << sites << Rows{noTarget, b} << QString() << 1 << QStringList{"down", "open"}
            << Rows{b, {"Agenda", " "}} << 2 << QStringList{" "};
        // The number at the end of a "double click" action is the grid row to hit. The current row
        // starts elsewhere, which shows that the click selects its row before opening it.
        QTest::newRow("double click opens the row clicked")
            << sites << Rows{a, b} << QString() << 1 << QStringList{"double click 2"} << Rows{a, b} << 2
            << QStringList{"www.busca.com"};
        // The click lands on no row, so the selection stays on row 1 and the entry there is
        // opened.
        QTest::newRow("double click below the rows opens the current row")
            << sites << Rows{a, b} << QString() << 1 << QStringList{"double click below"} << Rows{a, b} << 1
            << QStringList{"agenda.xls"};
        QTest::newRow("exec: up") << exec << Rows{a, b} << QString() << 2 << QStringList{"up", "save"}
                                  << Rows{b, a} << 1 << QStringList();
        QTest::newRow("exec: down on the heading row does nothing")
            << exec << Rows{a, b} << QString() << 0 << QStringList{"down"} << Rows{a, b} << 0
            << QStringList();
        QTest::newRow("exec: open on the heading row opens row 1")
            << exec << Rows{a, b} << QString() << 0 << QStringList{"open"} << Rows{a, b} << 1
            << QStringList{"agenda.xls"};
        QTest::newRow("exec: double click")
            << exec << Rows{a, b, c} << QString() << 1 << QStringList{"double click 3"} << Rows{a, b, c} << 3
            << QStringList{"/dados/contas.ods"};
    }
    void listActions()
    {
        QFETCH(QString, list);
        QFETCH(Rows, entries);
        QFETCH(QString, hidden);
        QFETCH(int, current);
        QFETCH(QStringList, actions);
        QFETCH(Rows, expected);
        QFETCH(int, expectedRow);
        QFETCH(QStringList, opened);

        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        const ListPage l = listPage(w, list);
        showWithFile(f, l.show, l.file, Rows{kHeadings} + entries, hidden, {QStringLiteral("Velho"), hidden});
        QCOMPARE(described(shownRows(l.grid, 1)), described(entries));
        // Taken before the actions, this is the index of the first row outside the list, where the
        // hidden text lies. It counts the heading row, so two entries give 3.
        const int rowCount = l.grid->table().rowCount();
        // Rows 1 to rowCount - 1 are clicked as a user would. The heading row and rows past the
        // end are set on the page directly.
        if (current >= 1 && current < rowCount)
            clickCell(l.grid, 0, current);
        else // a row outside the list, as a selection on the system page leaves it
            l.page->setCurrentRow(current);
        QCOMPARE(l.page->currentRow(), current);

        // "double click below" has to be compared before the "double click " prefix. Otherwise
        // mid(13), which skips the 13 characters of the prefix, would give "below", toInt() would
        // return 0 and the heading row would be clicked. An action that matches nothing fails the
        // test instead of being passed over.
        for (const QString &action : std::as_const(actions)) {
            if (action == QLatin1String("add"))
                l.add->click();
            else if (action == QLatin1String("up"))
                l.up->click();
            else if (action == QLatin1String("down"))
                l.down->click();
            else if (action == QLatin1String("open"))
                l.open->click();
            else if (action == QLatin1String("save"))
                l.save->click();
            else if (action == QLatin1String("double click below"))
                doubleClick(l.grid->viewport(), QPoint(4, l.grid->viewport()->height() - 4));
            else if (action.startsWith(QLatin1String("double click ")))
                doubleClick(l.grid->viewport(), cellPoint(l.grid, 0, action.mid(13).toInt()));
            else
                QFAIL(qPrintable(action));
        }

        QCOMPARE(described(shownRows(l.grid, 1)), described(expected));
        // The comparison above starts at row 1, so the headings are checked on their own, in case
        // a move pulled an entry into row 0.
        QCOMPARE(cellText(l.grid, 0, 0), kHeadings[0]);
        QCOMPARE(cellText(l.grid, 1, 0), kHeadings[1]);
        QCOMPARE(l.page->currentRow(), expectedRow);
        // The page can keep a current row outside the entries, but the grid then stands on row 1.
        // After "up below the list does nothing" the page says 3 while the table and the view say
        // 1. The row count is read again here, so a row just added counts as inside the list.
        const bool inList = expectedRow >= 1 && expectedRow < l.grid->table().rowCount();
        QCOMPARE(l.grid->table().currentRow(), inList ? expectedRow : 1);
        QCOMPARE(l.grid->currentIndex().row(), inList ? expectedRow : 1);
        QCOMPARE(f.shell->opened, opened);
        // Each request names the main window as its owner (on Windows, the shell's own
        // messages then belong to it).
        QVERIFY(w.windowHandle());
        // One owner is expected per opened target, and an empty list when nothing was opened. The
        // check above that the handle exists matters because null owners would otherwise match a
        // null handle.
        QCOMPARE(f.shell->owners, QList<QWindow *>(opened.size(), w.windowHandle()));
        // Only cases that add no row are checked here, since an added row takes the place of the
        // hidden one and is cleared. In the others the text must still be there, which shows that
        // the action really had something out of sight to leave alone.
        if (!hidden.isEmpty() && expected.size() == entries.size())
            QCOMPARE(cellText(l.grid, 1, rowCount), hidden);
        // The file has to match byte for byte, headings included, so a space left by a move is
        // told from an empty cell here as well.
        if (actions.contains(QLatin1String("save")))
            QCOMPARE(f.readData(l.file), listFile(expected));
        QCOMPARE(f.errors, QStringList());
    }

    void listFileIsShownUnderTheHeadings_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Rows>("entries");

        const Rows stored{{QStringLiteral("Busca"), QStringLiteral("www.busca.com")},
                          {QStringLiteral("Música"), QStringLiteral("/dados/música.m3u")}};
        const QByteArray foreignHeadings = tableFile(2, Rows{{"x", "y"}} + stored);
        // The same rows with "#" after each cell where the program itself writes the byte A6. Both
        // forms must show the same list. The escapes are Windows-1252: ED is "í" and FA is "ú".
        const QByteArray hashes =
            "2\r\n3\r\nT\xEDtulo#Sites#\r\nBusca#www.busca.com#\r\nM\xFAsica#/dados/m\xFAsica.m3u#\r\n";
        for (const QString &list : {QStringLiteral("sites"), QStringLiteral("exec")}) {
            // The null QByteArray stands for no file at all. The list then opens with its headings
            // and one blank entry.
            QTest::addRow("%s: fresh install", qPrintable(list)) << list << QByteArray() << Rows{{"", ""}};
            QTest::addRow("%s: headings are written over the stored ones", qPrintable(list))
                << list << foreignHeadings << stored;
            QTest::addRow("%s: rows with # between cells", qPrintable(list)) << list << hashes << stored;
        }
    }
    void listFileIsShownUnderTheHeadings()
    {
        QFETCH(QString, list);
        QFETCH(QByteArray, file);
        QFETCH(Rows, entries);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        const ListPage l = listPage(w, list);
        // isNull() and not isEmpty(): a null array means that no file is written, whereas an empty
        // one would be written as a file of zero bytes.
        if (!file.isNull())
            f.writeData(l.file, file);
        press(l.show);
        QCOMPARE(ui<PageControl>(w, "PC_GERAL")->activePage(), l.page);
        // Compared from row 0, so a file whose first row is "x", "y" must show the program's
        // headings there and its own entries below.
        QCOMPARE(described(shownRows(l.grid, 0)), described(Rows{kHeadings} + entries));
        // The headings are expected twice: as cells in row 0 and as the model's horizontal header
        // texts.
        QCOMPARE(l.grid->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), kHeadings[0]);
        QCOMPARE(l.grid->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), kHeadings[1]);
        QCOMPARE(l.page->currentRow(), 1);
        QCOMPARE(f.errors, QStringList());
    }

    // `stored` is the file's content, with no rows meaning no file. `back` is the list expected
    // after leaving and returning, and `afterAdd` the same list after one more press of the add
    // button.
    void switchingAwayDropsUnsavedEdits_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<Rows>("stored");
        QTest::addColumn<Rows>("back");
        QTest::addColumn<Rows>("afterAdd");
        const QStringList a{QStringLiteral("Agenda"), QStringLiteral("agenda.xls")};
        const QStringList b{QStringLiteral("Busca"), QStringLiteral("www.busca.com")};
        const QStringList blank{QString(), QString()};
        const QStringList typed{QString(), QStringLiteral("digitado")};
        QTest::newRow("sites: the file comes back")
            << "sites" << Rows{a, b} << Rows{a, b} << Rows{a, b, blank};
        QTest::newRow("exec: the file comes back") << "exec" << Rows{a, b} << Rows{a, b} << Rows{a, b, blank};
        // Descartar drops the typing whether or not there is a file: nothing shown is left unkept.
        QTest::newRow("sites: without a file the fresh list comes back")
            << "sites" << Rows() << Rows{blank} << Rows{blank, blank};
        QTest::newRow("exec: without a file the fresh list comes back")
            << "exec" << Rows() << Rows{blank} << Rows{blank, blank};
    }
    void switchingAwayDropsUnsavedEdits()
    {
        QFETCH(QString, list);
        QFETCH(Rows, stored);
        QFETCH(Rows, back);
        QFETCH(Rows, afterAdd);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        const ListPage l = listPage(w, list);
        if (!stored.isEmpty())
            f.writeData(l.file, listFile(stored));
        press(l.show);
        typeIntoCell(l.grid, 1, 1, QStringLiteral("digitado"));
        press(l.add);
        // The row just added is the last one. With two stored entries that is row 3, and with no
        // file it is row 2.
        const int last = l.grid->table().rowCount() - 1;
        typeIntoCell(l.grid, 0, last, QStringLiteral("mais"));
        // Makes sure that the typing reached the table. Without this the test could pass with
        // nothing there to drop.
        QCOMPARE(cellText(l.grid, 0, last), QStringLiteral("mais"));

        press(ui<QToolButton>(w, "BU_NOTAS"));
        press(l.show);
        QCOMPARE(described(shownRows(l.grid, 1)), described(back));
        // The add button brings back the row index where "mais" was typed, row 3 with two stored
        // entries. It has to come up blank: rereading the file is not enough if that text stays in
        // the row past the end.
        press(l.add);
        QCOMPARE(described(shownRows(l.grid, 1)), described(afterAdd));
    }

    void leavingOnRow4ComesBackOnRow1_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("sites") << "sites";
        QTest::newRow("exec") << "exec";
    }
    void leavingOnRow4ComesBackOnRow1()
    {
        QFETCH(QString, list);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        const ListPage l = listPage(w, list);
        Rows entries;
        // Five entries fill rows 1 to 5, so row 4 is neither the first nor the last and cannot be
        // mistaken for a default position.
        for (int i = 1; i <= 5; ++i)
            entries << QStringList{QStringLiteral("Item %1").arg(i), QStringLiteral("alvo%1").arg(i)};
        f.writeData(l.file, listFile(entries));
        press(l.show);
        clickCell(l.grid, 0, 4);
        QCOMPARE(l.page->currentRow(), 4);
        press(ui<QToolButton>(w, "BU_ANOTA"));
        press(l.show);
        QCOMPARE(l.page->currentRow(), 1);
        QCOMPARE(l.grid->table().currentRow(), 1);
        // Shows which row the page acts on, not just which one it reports: "alvo4" here would mean
        // that the old selection was still in use.
        l.open->click();
        QCOMPARE(f.shell->opened, QStringList{QStringLiteral("alvo1")});
    }

    // (entry on the programs list, the desktop's answer) -> what is started, what the
    // user is told; "<pasta>" is a folder of the test's own, in what is started written
    // as the platform writes it (on Windows with '\\')
    void anEntryThatCannotOpenIsTold_data()
    {
        // `started` and `told` are empty when nothing is started or nothing is told. A refusal by
        // the desktop is the case here that fills both.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("shellError"); // 0: the desktop takes the request
        QTest::addColumn<QString>("started");
        QTest::addColumn<QString>("told");
        QTest::newRow("web address") << "uol.com.br" << 0 << "https://uol.com.br"
                                     << "";
        // The shell is given a path with the platform's separator.
        const QString startedDocument =
            onWindows() ? QStringLiteral("<pasta>\\notas.txt") : QStringLiteral("<pasta>/notas.txt");
        QTest::newRow("document") << "<pasta>/notas.txt" << 0 << startedDocument << "";
        // The file is absent, so the entry is turned down before the desktop is asked and
        // `started` stays empty. The message quotes the entry as it is written in the list.
        QTest::newRow("missing file")
            << "<pasta>/nada.txt" << 0 << ""
            << "Não foi possível abrir \"<pasta>/nada.txt\": arquivo ou pasta não encontrado.";
        QTest::newRow("program not installed")
            << "gedit-ausente" << 0 << ""
            << "Não foi possível abrir \"gedit-ausente\": programa não encontrado.";
        QTest::newRow("relative path") << "docs/notas.txt" << 0 << ""
                                       << "Não foi possível abrir \"docs/notas.txt\": informe o caminho "
                                          "completo, a partir da unidade ou da raiz.";
        // The file exists, so the request does reach the desktop and is recorded as started; the
        // message comes from the desktop's answer.
        QTest::newRow("the shell refuses")
            << "<pasta>/notas.txt" << 31 << startedDocument
            << "Não foi possível abrir \"<pasta>/notas.txt\": nenhum programa está associado a este tipo de "
               "arquivo.";
    }
    void anEntryThatCannotOpenIsTold()
    {
        QFETCH(QString, entry);
        QFETCH(int, shellError);
        QFETCH(QString, started);
        QFETCH(QString, told);
        WindowFixture f;
        // The fixture gets the opener before the window starts. The test keeps its own pointer to
        // the derived type, to set the answer now and read what was started at the end.
        auto desktop = std::make_shared<DesktopWithoutStarting>();
        f.desktop = desktop;
        const QString folder = f.dir.filePath(QStringLiteral("pasta"));
        QVERIFY(QDir().mkpath(folder));
        // Opening it for writing creates the file, so "notas.txt" exists and "nada.txt" in the
        // same folder does not. That is the whole difference between the document case and the
        // missing file case.
        QFile document(folder + QStringLiteral("/notas.txt"));
        QVERIFY(document.open(QIODevice::WriteOnly));
        // The real folder goes in before the failure text is made, because that message quotes the
        // entry.
        entry.replace(QStringLiteral("<pasta>"), folder);
        if (shellError != 0)
            desktop->failure = shellErrorText(entry, shellError);
        TF_CALENDARIO &w = f.start();
        const ListPage l = listPage(w, QStringLiteral("exec"));
        f.writeData(l.file, listFile({{QStringLiteral("Entrada"), entry}}));
        press(l.show);
        l.open->click();

        // Takes its text by value, so the replacement works on a copy. It keeps the folder's
        // forward slashes, since messages quote the entry as typed, while the started path below
        // is converted to the platform's separators.
        const auto inFolder = [&folder](QString text) {
            return text.replace(QStringLiteral("<pasta>"), folder);
        };
        started.replace(QStringLiteral("<pasta>"), QDir::toNativeSeparators(folder));
        // An empty `started` has to become an empty list. A list holding one empty string would
        // mean that start() was called with an empty target.
        QCOMPARE(desktop->started, started.isEmpty() ? QStringList() : QStringList{started});
        QCOMPARE(f.errors, told.isEmpty() ? QStringList() : QStringList{inFolder(told)});
    }

    void saveWritesTheTableFile_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("saveAll");
        QTest::newRow("sites, its button") << "sites" << false;
        QTest::newRow("sites, save all") << "sites" << true;
        QTest::newRow("exec, its button") << "exec" << false;
        QTest::newRow("exec, save all") << "exec" << true;
    }
    void saveWritesTheTableFile()
    {
        QFETCH(QString, list);
        QFETCH(bool, saveAll);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        const ListPage l = listPage(w, list);
        // No file was written, so the page opens with its headings and one blank entry, which the
        // next lines fill in.
        press(l.show);
        typeIntoCell(l.grid, 0, 1, QStringLiteral("Música"));
        typeIntoCell(l.grid, 1, 1, QStringLiteral("www.busca.com"));
        press(l.add);
        press(saveAll ? ui<QToolButton>(w, "BU_SALVA_B") : l.save);
        // First the number of columns, then the number of rows, then the rows. The byte A6 follows
        // each cell, the last one of a row included, and lines end in CR LF. The three rows are
        // the headings, the typed entry and the blank row added after it, which is saved too.
        QCOMPARE(f.readData(l.file), QByteArray("2\r\n3\r\n"
                                                "T\xEDtulo\xA6Sites\xA6\r\n"
                                                "M\xFAsica\xA6www.busca.com\xA6\r\n"
                                                "\xA6\xA6\r\n"));
        QCOMPARE(f.errors, QStringList());
    }

    void gridEditorDropsTheSeparator_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        // "¦" ends a cell in the file, so a title kept as "Bus¦ca" would be read back as two
        // cells, "Bus" and "ca". In the pasted case "B" is typed and "u¦s¦ca" pasted after it, and
        // both ways must leave "Busca".
        for (const QString &page :
             {QStringLiteral("sites"), QStringLiteral("exec"), QStringLiteral("annotations")}) {
            QTest::addRow("%s, typed", qPrintable(page)) << page << QStringLiteral("Bus¦ca") << QString();
            QTest::addRow("%s, pasted", qPrintable(page))
                << page << QStringLiteral("B") << QStringLiteral("u¦s¦ca");
        }
    }
    void gridEditorDropsTheSeparator()
    {
        QFETCH(QString, page);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        const bool notes = page == QLatin1String("annotations");
        const ListPage l = listPage(w, page);
        StringGrid *grid = notes ? ui<StringGrid>(w, "GRID_ANOTA") : l.grid;
        // The annotations have no heading row, so their first title is in row 0; in the lists row
        // 0 is the headings.
        const int row = notes ? 0 : 1;
        press(notes ? ui<QToolButton>(w, "BU_ANOTA") : l.show);
        typeIntoCell(grid, 0, row, typed, pasted);
        QCOMPARE(cellText(grid, 0, row), QStringLiteral("Busca"));
        press(notes ? ui<QToolButton>(w, "BU_ANOTA_SALVA") : l.save);
        const QByteArray saved = f.readData(notes ? kAnnotations : l.file);
        QCOMPARE(fileCell(saved, 0, row), QStringLiteral("Busca"));
        // The second cell must be empty in the file. A separator that slipped through would have
        // pushed the end of the title into it.
        QCOMPARE(fileCell(saved, 1, row), QString());
    }

    void unreadableListFileEndsTheShowAction_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("sites") << "sites";
        QTest::newRow("exec") << "exec";
    }
    void unreadableListFileEndsTheShowAction()
    {
        QFETCH(QString, list);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        const ListPage l = listPage(w, list);
        f.writeData(l.file, "2\r\n2000000\r\n"); // more rows than a list may hold
        // Showing a list normally saves the settings. With the file removed first, its absence at
        // the end shows that the error stopped the action before that step.
        QVERIFY(QFile::remove(f.dataPath(kSettings)));
        press(l.show);
        QCOMPARE(f.errors, QStringList{QStringLiteral("Invalid numeric input")});
        // The page has already been switched when the file is read, so the user is left on the
        // list's page and not on the previous one.
        QCOMPARE(ui<PageControl>(w, "PC_GERAL")->activePage(), l.page);
        QVERIFY(l.page->isVisible());
        // Row 0 is blank as well: the headings are written after the file has loaded, and the
        // error prevents that.
        QCOMPARE(described(shownRows(l.grid, 0)), described(Rows{{"", ""}, {"", ""}}));
        QVERIFY(!QFile::exists(f.dataPath(kSettings)));
    }

    void browse_data()
    {
        // `shown` says whether the dialog should open at all. The preset columns are the name and
        // folder it should open with, and `after` is the entry's target once it has closed.
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("presetName");
        QTest::addColumn<QString>("presetFolder");
        QTest::addColumn<QString>("after");

        const QString path = QStringLiteral("/dados/clientes.dbf");
        const QString chosen = QStringLiteral("/outra/pasta/novo.csv");
        // The path is split after its last slash: "/dados/" with the slash kept, and
        // "clientes.dbf".
        QTest::newRow("a path presets its name and folder") << path << 1 << true << true << "clientes.dbf"
                                                            << "/dados/" << chosen;
        QTest::newRow("cancel changes nothing") << path << 1 << false << true << "clientes.dbf"
                                                << "/dados/" << path;
        QTest::newRow("a bare name has no folder") << "clientes.dbf" << 1 << true << true << "clientes.dbf"
                                                   << "" << chosen;
        // Holds for the first use of the dialog in a window. Later uses find what the earlier one
        // left, as browseOnAnEmptyTargetKeepsTheDialogsLastChoice() checks.
        QTest::newRow("an empty target presets nothing at first") << "" << 1 << true << true << ""
                                                                  << "" << chosen;
        QTest::newRow("heading row does nothing") << path << 0 << true << false << ""
                                                  << "" << path;
        // One entry makes rows 0 and 1, so row 2 is the first one outside the list.
        QTest::newRow("below the list does nothing") << path << 2 << true << false << ""
                                                     << "" << path;
    }
    void browse()
    {
        QFETCH(QString, target);
        QFETCH(int, current);
        QFETCH(bool, confirm);
        QFETCH(bool, shown);
        QFETCH(QString, presetName);
        QFETCH(QString, presetFolder);
        QFETCH(QString, after);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        f.writeData(QStringLiteral("CALENDARIO_EXEC.TXT"), listFile({{QStringLiteral("Clientes"), target}}));
        press(ui<QToolButton>(w, "BU_EXEC"));
        // Set on the page and not by a click, because two of the cases need the heading row and a
        // row that does not exist.
        ui<LinkListPage>(w, "TS_EXEC")->setCurrentRow(current);
        // Starts the dialog on another filter, so that seeing filter 1 below proves that the
        // button sets it and does not merely find it there.
        f.dialog->filterIndex = 4;
        f.dialog->confirm = confirm;
        f.dialog->choice = QStringLiteral("/outra/pasta/novo.csv");
        ui<QToolButton>(w, "BU_EXEC_PESQ")->click();

        QCOMPARE(f.dialog->shown, shown ? 1 : 0);
        if (shown) {
            QCOMPARE(f.dialog->seenFileName, presetName);
            QCOMPARE(f.dialog->seenDir, presetFolder);
            QCOMPARE(f.dialog->seenFilter, 1);
            QCOMPARE(f.dialog->filters, QStringList({"Todos arquivos|*.*", "Arquivos CSV / TXT|*.CSV;*.TXT",
                                                     "Intebase / Firebird|*.FDB;*.GDB",
                                                     "Arquivos DB/DBF|*.DB;*.DBF", "Excel|*.xls;*.xlsx"}));
        }
        QCOMPARE(cellText(ui<StringGrid>(w, "GRID_EXEC"), 1, 1), after);
        // Row 2 is past the end of the list. Text here would mean that the chosen path was written
        // without checking the current row.
        QCOMPARE(cellText(ui<StringGrid>(w, "GRID_EXEC"), 1, 2), QString());
        QCOMPARE(ui<StringGrid>(w, "GRID_EXEC")->table().rowCount(), 2);
        QCOMPARE(f.errors, QStringList());
    }

    // The first use sets the name and folder from "/dados/clientes.dbf", and the user's choice
    // then replaces the name. An empty target sets neither, so the second use still finds the
    // chosen path as its name and "/dados/" as its folder.
    void browseOnAnEmptyTargetKeepsTheDialogsLastChoice()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        f.writeData(QStringLiteral("CALENDARIO_EXEC.TXT"),
                    listFile({{QStringLiteral("Clientes"), QStringLiteral("/dados/clientes.dbf")},
                              {QStringLiteral("Novo"), QString()}}));
        press(ui<QToolButton>(w, "BU_EXEC"));
        f.dialog->confirm = true;
        f.dialog->choice = QStringLiteral("/outra/pasta/novo.csv");
        ui<QToolButton>(w, "BU_EXEC_PESQ")->click();
        QCOMPARE(cellText(ui<StringGrid>(w, "GRID_EXEC"), 1, 1), QStringLiteral("/outra/pasta/novo.csv"));

        clickCell(ui<StringGrid>(w, "GRID_EXEC"), 0, 2);
        // The second dialog is cancelled, so the empty target must stay empty even though the
        // dialog opened with a path in it.
        f.dialog->confirm = false;
        ui<QToolButton>(w, "BU_EXEC_PESQ")->click();
        QCOMPARE(f.dialog->shown, 2);
        QCOMPARE(f.dialog->seenFileName, QStringLiteral("/outra/pasta/novo.csv"));
        QCOMPARE(f.dialog->seenDir, QStringLiteral("/dados/"));
        QCOMPARE(cellText(ui<StringGrid>(w, "GRID_EXEC"), 1, 2), QString());
    }

    // A target picked in the dialog is an edit like any other: Ctrl+Z takes it back.
    void aBrowsedTargetIsUndone()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        f.writeData(QStringLiteral("CALENDARIO_EXEC.TXT"),
                    listFile({{QStringLiteral("Clientes"), QStringLiteral("/dados/clientes.dbf")}}));
        press(ui<QToolButton>(w, "BU_EXEC"));
        f.dialog->confirm = true;
        f.dialog->choice = QStringLiteral("/outra/pasta/novo.csv");
        ui<QToolButton>(w, "BU_EXEC_PESQ")->click();
        auto *grid = ui<StringGrid>(w, "GRID_EXEC");
        QCOMPARE(cellText(grid, 1, 1), QStringLiteral("/outra/pasta/novo.csv"));
        // The key is meant for the grid itself, which handles the undo, so the grid takes the
        // focus back after the button and the dialog.
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(cellText(grid, 1, 1), QStringLiteral("/dados/clientes.dbf"));
        // Undoing the one change brings the page back to what the file holds, so it no longer
        // counts as edited.
        QVERIFY(!ui<PageWidget>(w, "TS_EXEC")->isEdited());
    }

    // ---- Annotations ------------------------------------------------------

    void memoTextReachesTheCellAtOnce_data()
    {
        // `cell` is the text as stored, with "||" for a line break. `shownAgain` is the memo after
        // that text has been decoded, which differs from what was typed when the lines held bars
        // of their own.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("shownAgain");
        QTest::newRow("two lines") << QStringList{"abc", "def"} << "abc||def"
                                   << "abc\ndef";
        // "a|", the break and "b" join up as "a|||b". Read from the left, the first two bars are
        // taken as the break and the third goes to the next line, so the bar changes lines.
        QTest::newRow("a line ending in a bar") << QStringList{"a|", "b"} << "a|||b"
                                                << "a\n|b";
        // Two typed bars look just like a stored line break, so they come back as one.
        QTest::newRow("bars typed in a line") << QStringList{"a||b"} << "a||b"
                                              << "a\nb";
        // The separator "¦" is a different character from the bar "|". It is dropped from the cell
        // and from the memo, while bars are kept.
        QTest::newRow("the separator is dropped") << QStringList{"x¦y", "z"} << "xy||z"
                                                  << "xy\nz";
        QTest::newRow("accents") << QStringList{"ação", "é"} << "ação||é"
                                 << "ação\né";
    }
    void memoTextReachesTheCellAtOnce()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, cell);
        QFETCH(QString, shownAgain);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_ANOTA"));
        // Row 1 is used so that the check on row 0 further down can show that typing goes to the
        // selected annotation and to no other.
        clickCell(ui<StringGrid>(w, "GRID_ANOTA"), 0, 1);
        QCOMPARE(ui<AnnotationsPage>(w, "TS_ANOTA")->currentRow(), 1);
        typeLines(ui<QPlainTextEdit>(w, "M_ANOTA"), lines);
        QCOMPARE(cellText(ui<StringGrid>(w, "GRID_ANOTA"), 1, 1), cell);
        QCOMPARE(cellText(ui<StringGrid>(w, "GRID_ANOTA"), 1, 0), QString());

        // Choosing another row and coming back fills the memo again from the cell. Without this
        // the memo would still show the typed text and not the decoded one.
        clickCell(ui<StringGrid>(w, "GRID_ANOTA"), 0, 0);
        clickCell(ui<StringGrid>(w, "GRID_ANOTA"), 0, 1);
        QCOMPARE(shownText(ui<QPlainTextEdit>(w, "M_ANOTA")), shownAgain);
        // Showing the decoded text must not change the cell it came from.
        QCOMPARE(cellText(ui<StringGrid>(w, "GRID_ANOTA"), 1, 1), cell);
    }

    void saveWritesTitleAndEncodedText_data()
    {
        QTest::addColumn<bool>("saveAll");
        QTest::newRow("its button") << false;
        QTest::newRow("save all") << true;
    }
    void saveWritesTitleAndEncodedText()
    {
        QFETCH(bool, saveAll);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_ANOTA"));
        typeIntoCell(ui<StringGrid>(w, "GRID_ANOTA"), 0, 0, QStringLiteral("Nota"));
        typeLines(ui<QPlainTextEdit>(w, "M_ANOTA"), {QStringLiteral("abc"), QStringLiteral("def")});
        QCOMPARE(cellText(ui<StringGrid>(w, "GRID_ANOTA"), 1, 0), QStringLiteral("abc||def"));
        press(saveAll ? ui<QToolButton>(w, "BU_SALVA_B") : ui<QToolButton>(w, "BU_ANOTA_SALVA"));
        // A new annotations file has two rows and no headings, so the second row is saved blank.
        // The literal is split after A6 because the "a" of "abc" is a hexadecimal digit and would
        // be read as part of the escape.
        QCOMPARE(f.readData(kAnnotations), QByteArray("2\r\n2\r\n"
                                                      "Nota\xA6"
                                                      "abc||def\xA6\r\n"
                                                      "\xA6\xA6\r\n"));
        QCOMPARE(f.errors, QStringList());
    }

    // Long annotations are kept whole, typed or read from a file.
    void longTextIsKeptWhole()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_ANOTA"));
        auto *memo = ui<QPlainTextEdit>(w, "M_ANOTA");
        QTest::keyClicks(memo, QStringLiteral("first"));
        QTest::keyClick(memo, Qt::Key_Return);
        // A line break inside pasted text has to be stored like a typed one, so both kinds appear
        // in this annotation.
        paste(memo, QString(3000, u'x') + QStringLiteral("\nlast"));
        const QString encoded = QStringLiteral("first||") + QString(3000, u'x') + QStringLiteral("||last");
        QCOMPARE(cellText(ui<StringGrid>(w, "GRID_ANOTA"), 1, 0), encoded);
        // Going to the other row and back makes the memo read the long text from its cell again.
        clickCell(ui<StringGrid>(w, "GRID_ANOTA"), 0, 1);
        clickCell(ui<StringGrid>(w, "GRID_ANOTA"), 0, 0);
        QCOMPARE(shownText(memo), QStringLiteral("first\n") + QString(3000, u'x') + QStringLiteral("\nlast"));
        press(ui<QToolButton>(w, "BU_ANOTA_SALVA"));
        QCOMPARE(fileCell(f.readData(kAnnotations), 1, 0), encoded);
    }

    void longCellFromAFileIsSavedUnchanged()
    {
        WindowFixture f;
        const QString stored = QStringLiteral("a||") + QString(10000, u'b') + QStringLiteral("||c");
        // The long text is in row 1, so it is selected on purpose and passes through the memo
        // before the save.
        const QByteArray file =
            tableFile(2, {{QStringLiteral("Curta"), QStringLiteral("c")}, {QStringLiteral("Longa"), stored}});
        f.writeData(kAnnotations, file);
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_ANOTA"));
        clickCell(ui<StringGrid>(w, "GRID_ANOTA"), 0, 1);
        QCOMPARE(shownText(ui<QPlainTextEdit>(w, "M_ANOTA")),
                 QStringLiteral("a\n") + QString(10000, u'b') + QStringLiteral("\nc"));
        QCOMPARE(cellText(ui<StringGrid>(w, "GRID_ANOTA"), 1, 1), stored);
        press(ui<QToolButton>(w, "BU_ANOTA_SALVA"));
        // The whole file is compared, not just the long cell: neither showing an annotation nor
        // saving it unedited may alter a byte.
        QCOMPARE(f.readData(kAnnotations), file);
    }

    void selectingARowShowsItsText_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one line") << QByteArray("uma linha") << "uma linha";
        QTest::newRow("two lines") << QByteArray("a||b") << "a\nb";
        // The same rule as for typed text: of three bars the first two are the break, and the
        // third begins the next line.
        QTest::newRow("a bar before a line break") << QByteArray("a|||b") << "a\n|b";
        // Four bars are two breaks with nothing between them, so an empty line is shown.
        QTest::newRow("an empty line") << QByteArray("a||||b") << "a\n\nb";
        // The literal is split because the "c" that follows is a hexadecimal digit and would
        // otherwise be taken into the escape.
        QTest::newRow("accents") << QByteArray("a\xE7\xFA"
                                               "car")
                                 << "açúcar";
        // QPlainTextEdit::toPlainText() gives an ordinary space for U+00A0, so a cell filled from
        // it would change merely by being shown. This row tells the two characters apart, both in
        // the memo and in the cell.
        QTest::newRow("a non-breaking space") << QByteArray("a\xA0z") << QStringLiteral("a\u00A0z");
    }
    void selectingARowShowsItsText()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, shown);
        WindowFixture f;
        // The tested text is in row 1. The page opens on row 0, so the memo first shows "outra"
        // and has to replace it when the row is clicked.
        f.writeData(kAnnotations, "2\r\n2\r\nOutra\xA6outra\xA6\r\nEsta\xA6" + stored + "\xA6\r\n");
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_ANOTA"));
        QCOMPARE(shownText(ui<QPlainTextEdit>(w, "M_ANOTA")), QStringLiteral("outra"));
        clickCell(ui<StringGrid>(w, "GRID_ANOTA"), 0, 1);
        QCOMPARE(ui<AnnotationsPage>(w, "TS_ANOTA")->currentRow(), 1);
        QCOMPARE(shownText(ui<QPlainTextEdit>(w, "M_ANOTA")), shown);
        // Nothing changed, so the cell holds what it held.
        QCOMPARE(cellText(ui<StringGrid>(w, "GRID_ANOTA"), 1, 1), fromCp1252(stored.toStdString()));
        QCOMPARE(cellText(ui<StringGrid>(w, "GRID_ANOTA"), 1, 0), QStringLiteral("outra"));
    }

    void annotationActions_data()
    {
        // Rows count from 0 here, with no headings. `memo` is what the text box must show for the
        // row that is current after the action.
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("hidden");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("action");
        QTest::addColumn<Rows>("expected");
        QTest::addColumn<int>("expectedRow");
        QTest::addColumn<QString>("memo");

        const QStringList a{QStringLiteral("A"), QStringLiteral("texto a")};
        const QStringList b{QStringLiteral("B"), QStringLiteral("texto b")};
        const QStringList lines{QStringLiteral("L"), QStringLiteral("um||dois")};
        const QStringList empty{QStringLiteral("E"), QString()};
        const QStringList blank{QString(), QString()};
        // Unlike in the lists, an entry can move to row 0. The memo goes on showing "texto b", the
        // text of the row that moved.
        QTest::newRow("up") << Rows{a, b} << QString() << 1 << "up" << Rows{b, a} << 0 << "texto b";
        QTest::newRow("up on row 0 does nothing")
            << Rows{a, b} << QString() << 0 << "up" << Rows{a, b} << 0 << "texto a";
        QTest::newRow("down") << Rows{a, b} << QString() << 0 << "down" << Rows{b, a} << 1 << "texto a";
        QTest::newRow("down on the last row does nothing")
            << Rows{a, b} << QString() << 1 << "down" << Rows{a, b} << 1 << "texto b";
        QTest::newRow("a text of two lines moves with its row")
            << Rows{a, lines} << QString() << 1 << "up" << Rows{lines, a} << 0 << "um\ndois";
        // The empty text of "E" turns into a space as the row moves from 0 to 1, and the memo,
        // filled from that cell, shows the space too.
        QTest::newRow("an empty text comes back as a space")
            << Rows{empty, b} << QString() << 0 << "down" << Rows{b, {"E", " "}} << 1 << " ";
        QTest::newRow("add a row") << Rows{a, b} << QString() << 1 << "add" << Rows{a, b, blank} << 2 << "";
        // "velho" is left in row 2, just past the two shown. The added row takes that index, so
        // both its cells and the memo have to be empty.
        QTest::newRow("add clears the text a longer list left")
            << Rows{a, b} << "velho" << 0 << "add" << Rows{a, b, blank} << 2 << "";
    }
    void annotationActions()
    {
        QFETCH(Rows, rows);
        QFETCH(QString, hidden);
        QFETCH(int, current);
        QFETCH(QString, action);
        QFETCH(Rows, expected);
        QFETCH(int, expectedRow);
        QFETCH(QString, memo);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        showWithFile(f, ui<QToolButton>(w, "BU_ANOTA"), kAnnotations, rows, hidden,
                     {QStringLiteral("Velho"), hidden});
        QCOMPARE(described(shownRows(ui<StringGrid>(w, "GRID_ANOTA"), 0)), described(rows));
        clickCell(ui<StringGrid>(w, "GRID_ANOTA"), 0, current);
        QCOMPARE(ui<AnnotationsPage>(w, "TS_ANOTA")->currentRow(), current);

        if (action == QLatin1String("up"))
            ui<QToolButton>(w, "BU_ANOTA_SOBE")->click();
        else if (action == QLatin1String("down"))
            ui<QToolButton>(w, "BU_ANOTA_DESCE")->click();
        else
            ui<QToolButton>(w, "BU_ANOTA_MAIS")->click();

        QCOMPARE(described(shownRows(ui<StringGrid>(w, "GRID_ANOTA"), 0)), described(expected));
        // The page, the table and the view must agree on the row, and the memo must show that same
        // row. If they differed, typing would go to another annotation than the one highlighted.
        QCOMPARE(ui<AnnotationsPage>(w, "TS_ANOTA")->currentRow(), expectedRow);
        QCOMPARE(ui<StringGrid>(w, "GRID_ANOTA")->table().currentRow(), expectedRow);
        QCOMPARE(ui<StringGrid>(w, "GRID_ANOTA")->currentIndex().row(), expectedRow);
        QCOMPARE(shownText(ui<QPlainTextEdit>(w, "M_ANOTA")), memo);
        QCOMPARE(f.errors, QStringList());
    }

    void onlyTheListPagesSaveTheSettingsWhenShown_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("saves");
        QTest::newRow("sites") << "BU_SITE" << true;
        QTest::newRow("exec") << "BU_EXEC" << true;
        QTest::newRow("annotations") << "BU_ANOTA" << false;
    }
    void onlyTheListPagesSaveTheSettingsWhenShown()
    {
        QFETCH(QString, page);
        QFETCH(bool, saves);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        // The settings file is there once the window has started, and the removal must succeed. If
        // the file exists after the press, the press wrote it.
        QVERIFY(QFile::remove(f.dataPath(kSettings)));
        press(w.findChild<QToolButton *>(page));
        QCOMPARE(QFile::exists(f.dataPath(kSettings)), saves);
        QCOMPARE(f.errors, QStringList());
    }

    // An annotations file of fewer than two columns (empty, or one column as another
    // program may leave it) shows its titles with a text column beside them: a new
    // annotation's title and text, typed as a user does, are saved in two columns.
    void aNarrowAnnotationsFileKeepsWhatIsTyped_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Rows>("saved");
        // An empty file shows one blank row. The new annotation goes below it, so that blank row
        // is saved as well.
        QTest::newRow("empty file") << QByteArray() << Rows{{"", ""}, {"Levar", "abc"}};
        // One column and two rows. Saving widens the file to two columns, giving the old titles an
        // empty text.
        QTest::newRow("one column") << QByteArray("1\r\n2\r\nA\xA6\r\nB\xA6\r\n")
                                    << Rows{{"A", ""}, {"B", ""}, {"Levar", "abc"}};
    }
    void aNarrowAnnotationsFileKeepsWhatIsTyped()
    {
        QFETCH(QByteArray, file);
        QFETCH(Rows, saved);
        WindowFixture f;
        f.answers.insert(QuestionId::BackupKept, QStringLiteral("OK")); // the file did not load whole
        f.writeData(kAnnotations, file);
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_ANOTA"));
        auto *grid = ui<StringGrid>(w, "GRID_ANOTA");
        QCOMPARE(grid->table().colCount(), 2);
        QCOMPARE(grid->colWidth(0), 200);
        // Adds the row from the keyboard; annotationActions() covers the button.
        QTest::keyClick(grid, Qt::Key_Insert);
        const int added = grid->table().rowCount() - 1;
        typeIntoCell(grid, 0, added, QStringLiteral("Levar"));
        auto *memo = ui<QPlainTextEdit>(w, "M_ANOTA");
        // The click moves the focus from the grid to the memo as a user would. The added row is
        // still the current one, so "abc" becomes its text.
        QTest::mouseClick(memo->viewport(), Qt::LeftButton);
        typeText(memo, QStringLiteral("abc"));
        press(ui<QToolButton>(w, "BU_ANOTA_SALVA"));
        QCOMPARE(f.errors, QStringList());
        QCOMPARE(f.readData(kAnnotations), tableFile(2, saved));
    }

    // The file stores a line break as "||": a "||" typed or pasted into an annotation
    // is told before the save, naming the annotation, and nothing is written before
    // the user answers. Line breaks typed as such ask nothing.
    void aTypedDoubleBarIsToldBeforeTheSave_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("answer");
        QTest::newRow("typed, saved") << "typed"
                                      << "Gravar";
        QTest::newRow("typed, cancelled") << "typed"
                                          << "Cancelar";
        QTest::newRow("pasted, cancelled") << "pasted"
                                           << "Cancelar";
        // Closing the question with Escape has to count as cancelling: nothing is written and the
        // edit is kept.
        QTest::newRow("pasted, escaped") << "pasted" << WindowFixture::kEscape;
        QTest::newRow("line break") << "break"
                                    << "Gravar";
    }
    void aTypedDoubleBarIsToldBeforeTheSave()
    {
        QFETCH(QString, how);
        QFETCH(QString, answer);
        WindowFixture f;
        // "Outra" already has a "||" from the file, which is a line break and not typed bars. The
        // question must name "Levar" alone, so this row checks that untouched annotations are left
        // out of it.
        f.writeData(kAnnotations, tableFile(2, {{"Levar", ""}, {"Outra", "x||y"}}));
        const QByteArray before = f.readData(kAnnotations);
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_ANOTA"));
        auto *memo = ui<QPlainTextEdit>(w, "M_ANOTA");
        const QString typed = QStringLiteral("cabo A || cabo B");
        if (how == QLatin1String("typed")) {
            typeText(memo, typed);
        } else if (how == QLatin1String("pasted")) {
            paste(memo, typed);
        } else {
            typeText(memo, QStringLiteral("cabo A"));
            QTest::keyClick(memo, Qt::Key_Return);
            typeText(memo, QStringLiteral("cabo B"));
        }
        const QString question = QStringLiteral("Anotações com \"||\" no texto");
        // Given for the line break case as well, although no question is expected there; the test
        // finds out from the recorded questions, not from a missing answer.
        f.answers.insert(QuestionId::SaveReadBackChange, answer);
        // Forgets what was asked while the window started, so that only questions from the save
        // are looked at.
        f.questions.clear();
        press(ui<QToolButton>(w, "BU_ANOTA_SALVA"));
        const QStringList told = f.questions.filter(question);
        if (how == QLatin1String("break")) {
            QCOMPARE(told, QStringList());
            QCOMPARE(fileCell(f.readData(kAnnotations), 1, 0), QStringLiteral("cabo A||cabo B"));
            return;
        }
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first(), question + QStringLiteral(": \"Levar\".\nO arquivo guarda as quebras de linha "
                                                         "como \"||\": ao ser lido de novo, cada \"||\" virá "
                                                         "como uma quebra de linha.\nGravar assim?"));
        // When the user does not agree, the file keeps its earlier bytes and the page still counts
        // as edited, so the text is not lost and can be changed before another save.
        if (answer != QLatin1String("Gravar")) {
            QCOMPARE(f.readData(kAnnotations), before);
            QVERIFY(ui<PageWidget>(w, "TS_ANOTA")->isEdited());
            return;
        }
        // After "Gravar" the bars are stored just as typed, and the other annotation is saved
        // without any change.
        QCOMPARE(fileCell(f.readData(kAnnotations), 1, 0), typed);
        QCOMPARE(fileCell(f.readData(kAnnotations), 1, 1), QStringLiteral("x||y"));
    }

    void leavingOnRow5ComesBackOnRow1()
    {
        WindowFixture f;
        Rows rows;
        // Six rows, 0 to 5, each with its number on the second line, so the memo's text tells
        // which row it came from.
        for (int i = 0; i < 6; ++i)
            rows << QStringList{QStringLiteral("T%1").arg(i), QStringLiteral("texto||%1").arg(i)};
        f.writeData(kAnnotations, tableFile(2, rows));
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_ANOTA"));
        QCOMPARE(shownText(ui<QPlainTextEdit>(w, "M_ANOTA")), QStringLiteral("texto\n0"));
        clickCell(ui<StringGrid>(w, "GRID_ANOTA"), 0, 5);
        QCOMPARE(shownText(ui<QPlainTextEdit>(w, "M_ANOTA")), QStringLiteral("texto\n5"));
        press(ui<QToolButton>(w, "BU_SITE"));
        press(ui<QToolButton>(w, "BU_ANOTA"));
        // The first showing starts on row 0, but returning to the page lands on row 1, although
        // there are no headings here. The memo has to follow: it must show the text of row 1 and
        // not that of row 5, which was selected on leaving.
        QCOMPARE(ui<AnnotationsPage>(w, "TS_ANOTA")->currentRow(), 1);
        QCOMPARE(ui<StringGrid>(w, "GRID_ANOTA")->table().currentRow(), 1);
        QCOMPARE(shownText(ui<QPlainTextEdit>(w, "M_ANOTA")), QStringLiteral("texto\n1"));
        QCOMPARE(described(shownRows(ui<StringGrid>(w, "GRID_ANOTA"), 0)), described(rows));
        QCOMPARE(f.errors, QStringList());
    }
};

// Supplies main() with the application object that the widgets need. The class is declared in a
// .cpp file, so the moc output for Q_OBJECT is included below it, where the class is already
// complete.
QTEST_MAIN(TestListsAndAnnotations)
#include "test_lists_and_annotations.moc"
