// Ctrl+F on the lists, the annotations and the notes, through the real window: the
// rows shown while words are typed, Return, Down and Escape in the field, and that
// hiding rows changes nothing of what the lists store or how their edits go.
#include "pages/find_field.h"
#include "tests/support/user_input.h"
#include "tests/support/window_fixture.h"
#include "widgets/string_grid.h"
#include "widgets/visible_rows_model.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

using namespace calend;

using Rows = QList<QStringList>;

namespace {

// Title and target of the entries the list tests start from. Their order gives the table rows:
// behind a heading row "Notícias" is row 1 and "Mais notas" row 5, without one they are rows 0 and
// 4.
const Rows kEntries{{QStringLiteral("Notícias"), QStringLiteral("https://news.example")},
                    {QStringLiteral("Banco do Brasil"), QStringLiteral("https://bb.com.br")},
                    {QStringLiteral("Ação Social"), QStringLiteral("https://acao.org")},
                    {QStringLiteral("Exemplo"), QStringLiteral("https://example.org")},
                    {QStringLiteral("Mais notas"), QStringLiteral("https://notas.example")}};

// The names of a page's controls and its file.
struct FindPage
{
    // Object name of the toolbar button that shows the page.
    const char *show;
    const char *grid;
    const char *field;
    // Object name of the button pressed to store the page, after which the file is read back.
    const char *save;
    QString file;
    // Whether the table starts with a heading row, which is written before the entries and counts
    // in the table's row numbers.
    bool headingRow;
};

// A kind that is neither "exec" nor "annotations" gets the sites page, so a new kind needs its own
// branch here or its rows will run on the sites.
FindPage findPage(const QString &kind)
{
    if (kind == QLatin1String("exec"))
        return {
            "BU_EXEC", "GRID_EXEC", "E_PROCURA_EXEC", "BU_EXEC_SALVA", QStringLiteral("CALENDARIO_EXEC.TXT"),
            true};
    if (kind == QLatin1String("annotations"))
        return {"BU_ANOTA",
                "GRID_ANOTA",
                "E_PROCURA_ANOTA",
                "BU_ANOTA_SALVA",
                QStringLiteral("CALENDARIO_ANOTA.TXT"),
                false};
    return {
        "BU_SITE", "GRID_SITES", "E_PROCURA_SITE", "BU_SITE_SALVA", QStringLiteral("CALENDARIO_SITES.TXT"),
        true};
}

// The page shown with kEntries, its grid with the keyboard.
StringGrid *showEntries(WindowFixture &f, const FindPage &page)
{
    const Rows heading{{QStringLiteral("Título"), QStringLiteral("Sites")}};
    // The file is written before the window is started, so the page finds the entries when it is
    // shown.
    f.writeData(page.file, tableFile(2, (page.headingRow ? heading : Rows{}) + kEntries));
    TF_CALENDARIO &w = f.window ? *f.window : f.startActive();
    press(ui<QToolButton>(w, page.show));
    auto *grid = ui<StringGrid>(w, page.grid);
    // Ctrl+F is sent to whatever has the focus, so the grid must hold it before find() is called.
    grid->setFocus();
    QCoreApplication::processEvents();
    return grid;
}

// Ctrl+F where the keyboard is, then the words typed into the field it opens.
FindField *find(TF_CALENDARIO &w, const FindPage &page, const QString &typed)
{
    // The caller has to have put the focus inside the page first: the key goes to the focused
    // widget, and the page around it decides which field opens.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    auto *field = ui<FindField>(w, page.field);
    // QVERIFY returns without a value, which a function that returns a pointer cannot do, so a
    // field that stays closed ends the whole run here.
    if (!field->isVisible() || !field->hasFocus())
        qFatal("Ctrl+F did not open the find field");
    typeText(field, typed);
    return field;
}

// The titles of the entry rows the grid shows, and a check that each shown row is
// the table row it says.
QStringList shownTitles(StringGrid *grid)
{
    QStringList titles;
    // The model numbers only the rows shown, and tableRow() turns such a number into the row of
    // the whole table.
    const VisibleRowsModel &shown = *grid->visibleRows();
    for (int row = 0; row < shown.rowCount(); ++row) {
        const int tableRow = shown.tableRow(row);
        const QString title = shown.index(row, 0).data(Qt::EditRole).toString();
        // A wrong mapping is reported as a list holding one message, so the caller's QCOMPARE
        // fails and prints it. The heading row goes through this check too, before it is left out
        // of the titles.
        if (title != fromCp1252(grid->table().cell(0, tableRow)))
            return {QStringLiteral("shown row %1 is not table row %2").arg(row).arg(tableRow)};
        if (tableRow >= grid->table().fixedRows())
            titles << title;
    }
    return titles;
}

// Takes a row of the whole table, not a shown row. The cells hold code page 1252 bytes, hence the
// decoding.
QString title(StringGrid *grid, int row)
{
    return fromCp1252(grid->table().cell(0, row));
}

} // namespace

// Each slot builds its own WindowFixture, so no filter, edit or file carries over to the next one.
// A slot ending in _data supplies the rows for the slot it is named after.
class TestFindAsYouType : public QObject
{
    Q_OBJECT

private slots:
    // page, words typed -> the titles shown
    void theRowsHoldingEveryWordAreShown_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        // The same six searches run on the three pages, 18 rows in all. The annotations differ in
        // having no heading row.
        for (const QString kind : {"sites", "exec", "annotations"}) {
            const QByteArray name = kind.toLatin1() + ": ";
            QTest::newRow(name + "no accents") << kind << "acao" << QStringList{"Ação Social"};
            QTest::newRow(name + "capitals") << kind << "NOT" << QStringList{"Notícias", "Mais notas"};
            // "bb.com" stands in no title, only in the second column, so both columns have to be
            // searched.
            QTest::newRow(name + "in the target") << kind << "bb.com" << QStringList{"Banco do Brasil"};
            // "org" is in the targets of "Ação Social" and "Exemplo", but only the second also
            // holds "ex". In that row "ex" comes before "org", the reverse of how they are typed.
            QTest::newRow(name + "two words, any order") << kind << "org ex" << QStringList{"Exemplo"};
            // "banco" and "notas" are each found, but in different rows, so no row has both.
            QTest::newRow(name + "every word needed") << kind << "banco notas" << QStringList{};
            // Blanks hold no word to look for, so nothing is hidden.
            QTest::newRow(name + "blanks: every row")
                << kind << "  "
                << QStringList{"Notícias", "Banco do Brasil", "Ação Social", "Exemplo", "Mais notas"};
        }
    }
    void theRowsHoldingEveryWordAreShown()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        WindowFixture f;
        const FindPage page = findPage(kind);
        StringGrid *grid = showEntries(f, page);
        find(*f.window, page, typed);
        QCOMPARE(shownTitles(grid), shown);
        // Hidden rows stay in the table: 6 rows for the sites and the exec list with their
        // heading, 5 for the annotations.
        QCOMPARE(grid->table().rowCount(), kEntries.size() + (page.headingRow ? 1 : 0));
        QVERIFY(!ui<PageWidget>(*f.window, kind == QLatin1String("annotations")
                                               ? "TS_ANOTA"
                                               : (kind == QLatin1String("exec") ? "TS_EXEC" : "TS_SITE"))
                     ->isEdited());
    }

    // Return in the field opens the first row found, as its open button does.
    void returnOpensTheFirstRowFound_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("opened");
        // A row of the whole table with the heading counted, so "Notícias" is 1 and "Mais notas"
        // 5.
        QTest::addColumn<int>("current");
        QTest::newRow("sites") << "sites"
                               << "not" << QStringList{"https://news.example"} << 1;
        QTest::newRow("exec") << "exec"
                              << "notas" << QStringList{"https://notas.example"} << 5;
        // With no entry left to open, Return opens nothing, reports no error and leaves the first
        // entry current.
        QTest::newRow("nothing found") << "sites"
                                       << "zzz" << QStringList{} << 1;
    }
    void returnOpensTheFirstRowFound()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QStringList, opened);
        QFETCH(int, current);
        WindowFixture f;
        const FindPage page = findPage(kind);
        StringGrid *grid = showEntries(f, page);
        FindField *field = find(*f.window, page, typed);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(f.shell->opened, opened);
        // For "notas" this is 5, the entry's place in the table, although it is the only entry
        // shown.
        QCOMPARE(grid->table().currentRow(), current);
        QVERIFY(f.errors.isEmpty());
    }

    // Down goes into the grid, on the first row found when the current one is hidden;
    // Escape shows every row again and keeps the row chosen meanwhile.
    void downEntersTheGridAndEscapeKeepsTheCurrentRow()
    {
        WindowFixture f;
        const FindPage page = findPage(QStringLiteral("sites"));
        StringGrid *grid = showEntries(f, page);
        grid->table().selectCell(0, 2); // "Banco do Brasil", which "example" hides
        FindField *field = find(*f.window, page, QStringLiteral("example"));
        // "example" is in the targets of rows 1, 4 and 5, so rows 2 and 3 are hidden, the current
        // one among them.
        QCOMPARE(shownTitles(grid), (QStringList{"Notícias", "Exemplo", "Mais notas"}));
        QTest::keyClick(field, Qt::Key_Down);
        QVERIFY(grid->hasFocus());
        QCOMPARE(grid->table().currentRow(), 1);
        // The view's index counts shown rows and the table counts them all, so the two can only be
        // compared through shownRow().
        QCOMPARE(grid->currentIndex().row(), grid->visibleRows()->shownRow(1));
        // The next row shown after row 1 is row 4, so one press passes over the two hidden ones.
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(title(grid, grid->table().currentRow()), QStringLiteral("Exemplo"));
        QCOMPARE(ui<LinkListPage>(*f.window, "TS_SITE")->currentRow(), 4);
        // Typing goes into the row shown, which is row 4 of the list.
        typeText(grid, QStringLiteral("E"));
        // The "E" typed into the grid opened a cell editor and is its first letter, so only the
        // rest of the title is typed into it.
        auto *editor = grid->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        typeText(editor, QStringLiteral("xemplo 2"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(title(grid, 4), QStringLiteral("Exemplo 2"));
        // The new title does not matter to the filter here: the row's target still holds
        // "example".
        QCOMPARE(shownTitles(grid), (QStringList{"Notícias", "Exemplo 2", "Mais notas"}));

        // A second Ctrl+F returns to the field already open and selects its text, so that typing
        // would replace it.
        QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(field->hasFocus());
        QCOMPARE(field->selectedText(), QStringLiteral("example"));
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(field->isHidden());
        QVERIFY(field->text().isEmpty());
        QVERIFY(grid->hasFocus());
        // With nothing hidden, shown rows and table rows have the same numbers again, so 4 is
        // expected from the table, the view and the page alike.
        QCOMPARE(grid->model()->rowCount(), grid->table().rowCount());
        QCOMPARE(grid->table().currentRow(), 4);
        QCOMPARE(grid->currentIndex().row(), 4);
        QCOMPARE(ui<LinkListPage>(*f.window, "TS_SITE")->currentRow(), 4);
    }

    // What is done while rows are hidden is done to the whole list: the file saved
    // while filtered holds the bytes the same steps store without the filter.
    void editsWhileFilteredActOnTheWholeList_data()
    {
        QTest::addColumn<QString>("kind");
        // Words separated by blanks, each turned into a key press or typed text by the slot below.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("shown");
        // "Notícias" (row 1 of the list) is current; "not" shows it and "Mais notas".
        for (const QString kind : {"sites", "annotations"}) {
            const QByteArray name = kind.toLatin1() + ": ";
            QTest::newRow(name + "nothing") << kind << "" << QStringList{"Notícias", "Mais notas"};
            // The row passed over is shown where the moved row was.
            QTest::newRow(name + "move down past a hidden row")
                << kind << "down" << QStringList{"Banco do Brasil", "Notícias", "Mais notas"};
            // "Banco do Brasil" stays in sight though it lacks "not": moving back restores the
            // order, but does not hide the row that was passed.
            QTest::newRow(name + "move down, up")
                << kind << "down up" << QStringList{"Notícias", "Banco do Brasil", "Mais notas"};
            // The row that becomes current is shown: what the next step acts on is in sight.
            QTest::newRow(name + "delete")
                << kind << "delete" << QStringList{"Banco do Brasil", "Mais notas"};
            QTest::newRow(name + "delete, undo")
                << kind << "delete undo" << QStringList{"Notícias", "Banco do Brasil", "Mais notas"};
            QTest::newRow(name + "delete, undo, redo")
                << kind << "delete undo redo" << QStringList{"Banco do Brasil", "Mais notas"};
            // The first deletion makes "Banco do Brasil" current and so shown. The second removes
            // it, and "Ação Social" takes its place.
            QTest::newRow(name + "delete twice")
                << kind << "delete delete" << QStringList{"Ação Social", "Mais notas"};
            // The new row is blank and could not match "not", yet it is shown, at the end of the
            // list.
            QTest::newRow(name + "add") << kind << "add" << QStringList{"Notícias", "Mais notas", ""};
            QTest::newRow(name + "add, undo") << kind << "add undo" << QStringList{"Notícias", "Mais notas"};
            QTest::newRow(name + "type a title") << kind << "type" << QStringList{"Notícias!", "Mais notas"};
            QTest::newRow(name + "type, undo")
                << kind << "type undo" << QStringList{"Notícias", "Mais notas"};
        }
    }
    void editsWhileFilteredActOnTheWholeList()
    {
        QFETCH(QString, kind);
        QFETCH(QString, steps);
        QFETCH(QStringList, shown);
        const FindPage page = findPage(kind);
        // Index 0 holds the file saved without the filter, index 1 the one saved with it.
        QByteArray saved[2];
        // Each pass has its own fixture and writes the same starting file, so the filter is the
        // only difference between them.
        for (const bool filtered : {false, true}) {
            WindowFixture f;
            StringGrid *grid = showEntries(f, page);
            // The first entry's row, past the heading if there is one.
            const int first = grid->table().fixedRows();
            grid->table().selectCell(0, first);
            if (filtered) {
                find(*f.window, page, QStringLiteral("not"));
                // Moves the focus from the field into the grid. The current row matches "not", so
                // it stays the one the steps act on.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            }
            QVERIFY(grid->hasFocus());
            for (const QString &step : steps.split(u' ', Qt::SkipEmptyParts)) {
                if (step == QLatin1String("down"))
                    QTest::keyClick(grid, Qt::Key_Down, Qt::ControlModifier);
                else if (step == QLatin1String("up"))
                    QTest::keyClick(grid, Qt::Key_Up, Qt::ControlModifier);
                else if (step == QLatin1String("delete"))
                    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
                else if (step == QLatin1String("undo"))
                    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
                else if (step == QLatin1String("redo"))
                    QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
                else if (step == QLatin1String("add"))
                    QTest::keyClick(grid, Qt::Key_Insert);
                else if (step == QLatin1String("type"))
                    typeIntoCell(grid, 0, first, title(grid, first) + u'!');
                QCoreApplication::processEvents();
            }
            if (filtered)
                QCOMPARE(shownTitles(grid), shown);
            press(ui<QToolButton>(*f.window, page.save));
            // Read before the fixture of this pass goes out of scope, to be compared after the
            // loop.
            saved[filtered ? 1 : 0] = f.readData(page.file);
            if (filtered) {
                // Saved while filtered, the rows stay as they were shown.
                QCOMPARE(shownTitles(grid), shown);
            }
        }
        QCOMPARE(saved[1], saved[0]);
    }

    // The notes: typing finds from the caret, Return and F3 the next place, Shift+F3
    // the one before, around the ends; Escape leaves the place found selected.
    void theNotesFindNextPreviousAndAround()
    {
        WindowFixture f;
        // Three spellings of the same word, with a line between them that does not match.
        f.writeData(QStringLiteral("CALENDARIO_NOTAS.TXT"),
                    toCp1252(QStringLiteral("Ação um\r\nnada\r\nacao dois\r\nACÃO três")).c_str());
        TF_CALENDARIO &w = f.startActive();
        press(ui<QToolButton>(w, "BU_NOTAS"));
        auto *notes = ui<QPlainTextEdit>(w, "E_NOTAS");
        notes->setFocus();
        QCoreApplication::processEvents();
        // find() reads only the field's name, so the names the notes have no use for are left
        // empty.
        const FindPage page{"BU_NOTAS", "", "E_PROCURA_NOTAS", "", {}, false};
        FindField *field = find(w, page, QStringLiteral("acao"));
        // textCursor() returns a copy, so the position has to be asked for again after each key.
        const auto selectedAt = [notes] {
            return notes->textCursor().selectionStart();
        };
        // The editor counts a line break as one position though the file stores two bytes: 8 for
        // "Ação um" and its break plus 5 for "nada" gives 13, and 10 more for "acao dois" gives
        // 23.
        const int second = static_cast<int>(QStringLiteral("Ação um\nnada\n").size());
        const int third = static_cast<int>(QStringLiteral("Ação um\nnada\nacao dois\n").size());
        QCOMPARE(notes->textCursor().selectedText(), QStringLiteral("Ação"));
        QCOMPARE(selectedAt(), 0);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(selectedAt(), second);
        QTest::keyClick(field, Qt::Key_F3);
        QCOMPARE(selectedAt(), third);
        QCOMPARE(notes->textCursor().selectedText(), QStringLiteral("ACÃO"));
        // From the last place the search goes round to the first, and Shift+F3 below goes back
        // round to the last.
        QTest::keyClick(field, Qt::Key_F3);
        QCOMPARE(selectedAt(), 0);
        QTest::keyClick(field, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(selectedAt(), third);
        QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(selectedAt(), second);
        // The text is now "acao d", which the place already selected still matches, so the
        // selection grows where it is and does not move on.
        typeText(field, QStringLiteral(" d"));
        QCOMPARE(notes->textCursor().selectedText(), QStringLiteral("acao d"));
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(field->isHidden());
        QVERIFY(notes->hasFocus());
        QCOMPARE(selectedAt(), second);
        // Selecting the places found must not count as an edit of the notes.
        QVERIFY(!ui<PageWidget>(w, "TS_NOTA")->isEdited());
    }
};

// The test class is declared in this source file, so its generated .moc has to be included at the
// end.
QTEST_MAIN(TestFindAsYouType)
#include "test_find_as_you_type.moc"
