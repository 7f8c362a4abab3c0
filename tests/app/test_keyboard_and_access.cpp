// Working the window from the keyboard and with a screen reader: where the focus
// goes, the menu's letters, the save and quit keys, the names the accessibility
// clients read, and double clicks on the launch lists.
#include "tests/support/user_input.h"
#include "tests/support/window_fixture.h"
#include "widgets/string_grid.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolButton>

using namespace calend;

namespace {

// Removed by the tests before a save key is pressed, so that finding it again proves the key wrote
// it.
const QString kSettings = QStringLiteral("CALENDARIO_SISTEMA.TXT");

// A tool button is clicked with the mouse, a menu item triggered.
void press(TF_CALENDARIO &w, const QString &trigger)
{
    // The trigger is looked up as a tool button first; a name no button has is taken for a menu
    // action, as with "Sistema" and "Parmetros1".
    if (auto *button = w.findChild<QToolButton *>(trigger))
        QTest::mouseClick(button, Qt::LeftButton);
    else
        ui<QAction>(w, trigger.toLatin1().constData())->trigger();
    // Lets events queued by the click run before the caller looks at the page or the focus.
    QCoreApplication::processEvents();
}

// True also when a child of the control has the focus, since a control made of several widgets may
// hand the focus to an inner one. With nothing focused it is false.
bool holdsFocus(const QWidget *control)
{
    const QWidget *focused = QApplication::focusWidget();
    return focused && (focused == control || control->isAncestorOf(focused));
}

QString focusedName()
{
    const QWidget *focused = QApplication::focusWidget();
    // A name is returned even with nothing focused, so failure messages and Tab chains stay
    // readable.
    return focused ? focused->objectName() : QStringLiteral("<none>");
}

// The letter after the first "&", in upper case so that letters compare whatever their case:
// "Sal&var" gives V.
QChar mnemonicOf(const QString &caption)
{
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    // A caption without "&", or with it as the last character, gives a null QChar, which the menu
    // test treats as a missing letter.
    return amp >= 0 && amp + 1 < caption.size() ? caption.at(amp + 1).toUpper() : QChar();
}

QString accessibleName(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    // An object without an accessibility interface gives an empty name, so the caller's comparison
    // fails and nothing is dereferenced.
    return iface ? iface->text(QAccessible::Name) : QString();
}

// The names of the labels a control is labelled by (a label's buddy).
QStringList labelNames(QObject *object)
{
    QStringList names;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        return names;
    // Asks only for the relations in which the other object is a label. Each pair holds that
    // object first and the kind of relation second.
    const auto relations = iface->relations(QAccessible::Label);
    for (const auto &relation : relations)
        names << relation.first->text(QAccessible::Name);
    return names;
}

// Where the focus goes with `count` presses of Tab (or Shift+Tab), by control name.
QStringList tabThrough(int count, bool backwards = false)
{
    QStringList names;
    for (int press = 0; press < count; ++press) {
        // Each press goes to the widget focused at that moment, so the caller must set the
        // starting focus. The start itself is not in the result: two presses give two names, those
        // of the controls reached.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        names << focusedName();
    }
    return names;
}

// A sites list of three entries, shown, its grid focused and `row` current.
StringGrid *focusedSites(WindowFixture &f, int row)
{
    // Row 0 is the heading, so "a", "b" and "c" are rows 1 to 3 and a caller that passes 2 gets
    // "b".
    f.writeData(QStringLiteral("CALENDARIO_SITES.TXT"),
                tableFile(2, {{QStringLiteral("Título"), QStringLiteral("Sites")},
                              {QStringLiteral("a"), QStringLiteral("www.a.example")},
                              {QStringLiteral("b"), QStringLiteral("www.b.example")},
                              {QStringLiteral("c"), QStringLiteral("www.c.example")}}));
    TF_CALENDARIO &w = f.startActive();
    press(w, QStringLiteral("BU_SITE"));
    auto *grid = ui<StringGrid>(w, "GRID_SITES");
    grid->setFocus();
    // The row is chosen in the table, in the numbering that counts the heading, and the view
    // follows.
    grid->table().selectCell(0, row);
    QCoreApplication::processEvents();
    return grid;
}

QStringList firstCells(const StringGrid *grid)
{
    QStringList cells;
    // Starts at 1 to skip the heading, so this suits only tables that have one.
    for (int row = 1; row < grid->table().rowCount(); ++row)
        cells << fromCp1252(grid->table().cell(0, row));
    return cells;
}

} // namespace

// Each slot starts a window of its own. Where keys or the focus matter it is started with
// startActive(); several slots that only read names and hints make do with create().
class TestKeyboardAndAccess : public QObject
{
    Q_OBJECT

private slots:
    void startFocusesTheVisiblePage()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.startActive();
        // The calendar is the page shown at start, and the focus may sit in one of its inner
        // widgets.
        QVERIFY2(holdsFocus(ui<QWidget>(w, "CALEND")), qPrintable(focusedName()));
    }

    // trigger -> the control that takes the focus
    void showingAPageFocusesItsMainControl_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("control");
        QTest::newRow("notes") << "BU_NOTAS"
                               << "E_NOTAS";
        QTest::newRow("sites") << "BU_SITE"
                               << "GRID_SITES";
        QTest::newRow("exec") << "BU_EXEC"
                              << "GRID_EXEC";
        QTest::newRow("annotations") << "BU_ANOTA"
                                     << "GRID_ANOTA";
        QTest::newRow("parameters") << "Parmetros1"
                                    << "CB_FONTE";
        QTest::newRow("system") << "Sistema"
                                << "GRID_SISTEMA";
        QTest::newRow("calendar") << "BU_CALEND"
                                  << "CALEND";
    }
    void showingAPageFocusesItsMainControl()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, control);
        WindowFixture f;
        TF_CALENDARIO &w = f.startActive();
        // From another page, so the page really changes (the calendar is shown first).
        press(w,
              trigger == QStringLiteral("BU_NOTAS") ? QStringLiteral("BU_SITE") : QStringLiteral("BU_NOTAS"));
        press(w, trigger);
        QVERIFY2(holdsFocus(ui<QWidget>(w, control.toLatin1().constData())), qPrintable(focusedName()));
        // Pressing the button of the page already shown puts the focus back too.
        ui<QWidget>(w, "BU_MENOS")->setFocus();
        // The focus was moved to a toolbar button just before; without that the check below would
        // pass even if the press did nothing.
        press(w, trigger);
        QVERIFY2(holdsFocus(ui<QWidget>(w, control.toLatin1().constData())), qPrintable(focusedName()));
    }

    void typingAfterNotesGoesIntoTheNotes()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.startActive();
        // The size is kept because the text typed ends in a blank, and a focused tool button takes
        // Space as a click. Text in the notes and an unchanged window show that no button got it.
        const QSize before = w.frameGeometry().size();
        press(w, QStringLiteral("BU_NOTAS"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ok "));
        QCOMPARE(ui<QPlainTextEdit>(w, "E_NOTAS")->toPlainText(), QStringLiteral("ok "));
        QCOMPARE(w.frameGeometry().size(), before);
    }

    void toolbarButtonsTakeNoFocusOnClick()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.startActive();
        for (QToolButton *button : ui<QWidget>(w, "Panel5")->findChildren<QToolButton *>()) {
            // Tab can still reach the button, but a click leaves the focus in the page, so the
            // user goes on typing where they were.
            QCOMPARE(button->focusPolicy(), Qt::TabFocus);
            QVERIFY(!holdsFocus(button));
        }
    }

    void menusHaveDistinctLetters()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.startActive();
        auto *bar = ui<QMenuBar>(w, "MainMenu1");
        // The menu bar and the items of its file menu. Letters have to differ only within one of
        // these levels, so the list of letters starts anew for each.
        const QList<QList<QAction *>> levels = {bar->actions(), ui<QMenu>(w, "Arquivo1")->actions()};
        for (const QList<QAction *> &level : levels) {
            QList<QChar> letters;
            for (QAction *action : level) {
                const QChar letter = mnemonicOf(action->text());
                // An action without a letter fails, and that includes a separator, which has no
                // text: adding one to the menu means skipping it here.
                QVERIFY2(!letter.isNull(), qPrintable(action->text()));
                QVERIFY2(!letters.contains(letter), qPrintable(action->text()));
                letters << letter;
            }
        }
        // The letter that the Alt+A test below depends on.
        QCOMPARE(mnemonicOf(ui<QMenu>(w, "Arquivo1")->title()), QLatin1Char('A'));
    }

    void altAOpensTheFileMenu()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.startActive();
        auto *menu = ui<QMenu>(w, "Arquivo1");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        // The menu may open only after the event loop has run, so this waits for it.
        QTRY_VERIFY(menu->isVisible());
        // Its item's letter picks it: "Sal&var Parâmetros" saves the settings.
        QFile::remove(f.dataPath(kSettings));
        // Sent to the open menu without Alt: inside a menu the letter alone picks the item.
        QTest::keyClick(menu, Qt::Key_V);
        QTRY_VERIFY(QFile::exists(f.dataPath(kSettings)));
        QVERIFY(!menu->isVisible());
    }

    void quitKeyCloses()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.startActive();
        QCOMPARE(ui<QAction>(w, "Sair1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        // The key is sent to the focused widget, not to the window, so the shortcut has to work
        // from wherever the user is.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!w.isVisible());
    }

    // page trigger -> the file Ctrl+S writes, and the page visible afterwards
    void saveKeySavesTheVisiblePage_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("file");
        // Differs from the page saved only for the parameters, whose save goes back to the
        // calendar.
        QTest::addColumn<QString>("pageAfter");
        QTest::newRow("notes") << "BU_NOTAS"
                               << "CALENDARIO_NOTAS.TXT"
                               << "TS_NOTA";
        QTest::newRow("sites") << "BU_SITE"
                               << "CALENDARIO_SITES.TXT"
                               << "TS_SITE";
        QTest::newRow("exec") << "BU_EXEC"
                              << "CALENDARIO_EXEC.TXT"
                              << "TS_EXEC";
        QTest::newRow("annotations") << "BU_ANOTA"
                                     << "CALENDARIO_ANOTA.TXT"
                                     << "TS_ANOTA";
        // The parameters' own save stores the settings and returns to the calendar.
        QTest::newRow("parameters") << "Parmetros1"
                                    << "CALENDARIO_SISTEMA.TXT"
                                    << "TS_CALEND";
        // The calendar has no list of its own to store, so Ctrl+S there writes the settings.
        QTest::newRow("calendar") << "BU_CALEND"
                                  << "CALENDARIO_SISTEMA.TXT"
                                  << "TS_CALEND";
        QTest::newRow("system") << "Sistema"
                                << "CALENDARIO_SISTEMA.TXT"
                                << "TS_SISTEMA";
    }
    void saveKeySavesTheVisiblePage()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, file);
        QFETCH(QString, pageAfter);
        WindowFixture f;
        TF_CALENDARIO &w = f.startActive();
        // The calendar is shown at start, so going through the notes makes its row change pages as
        // well.
        press(w, QStringLiteral("BU_NOTAS"));
        press(w, trigger);
        QFile::remove(f.dataPath(file));
        // For three of the rows this is the file just removed; removing it again does nothing but
        // return false.
        QFile::remove(f.dataPath(kSettings));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        // The file was removed just before the key, so it can only be there if Ctrl+S wrote it.
        QVERIFY2(QFile::exists(f.dataPath(file)), qPrintable(file));
        QVERIFY(ui<QWidget>(w, pageAfter.toLatin1().constData())->isVisible());
        QCOMPARE(f.errors, QStringList());
    }

    void saveButtonsNameTheirKeys_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("hint");
        QTest::newRow("notes") << "BU_NOTAS_SALVA"
                               << "SALVA O REGISTRO ATUAL";
        QTest::newRow("sites") << "BU_SITE_SALVA"
                               << "Salva a tabela";
        QTest::newRow("exec") << "BU_EXEC_SALVA"
                              << "Salva a tabela";
        QTest::newRow("annotations") << "BU_ANOTA_SALVA"
                                     << "Salva a tabela";
        QTest::newRow("parameters") << "BU_PARAM_SALVA"
                                    << "SALVA O REGISTRO ATUAL";
    }
    void saveButtonsNameTheirKeys()
    {
        QFETCH(QString, button);
        QFETCH(QString, hint);
        WindowFixture f;
        TF_CALENDARIO &w = f.create();
        auto *control = ui<QToolButton>(w, button.toLatin1().constData());
        // The hint is the button's name, and the key is added only to the tool tip: "Salva a
        // tabela (Ctrl+S)" is shown, "Salva a tabela" is read out as the name.
        QCOMPARE(control->toolTip(), hint + QStringLiteral(" (Ctrl+S)"));
        QCOMPARE(control->accessibleName(), hint);
    }

    // control -> the name a screen reader reads for it: its own, or that of the
    // label it is labelled by (a drop-down's own name is the text it holds)
    void controlsHaveAccessibleNames_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("notes") << "E_NOTAS"
                               << "Notas";
        QTest::newRow("annotation text") << "M_ANOTA"
                                         << "Texto da anotação";
        QTest::newRow("data folder") << "E_DIR_PARAM"
                                     << "Pasta dos Parâmetros";
        QTest::newRow("calendar font") << "CB_FONTE"
                                       << "Tamanho da Fonte do Calendário";
        QTest::newRow("text font size") << "CB_FONTEXT"
                                        << "Tamanho da Fonte dos textos";
        QTest::newRow("text font name") << "CB_FONTNAME"
                                        << "Fontes";
        QTest::newRow("toolbar button") << "BU_MENOS"
                                        << "Diminuir";
    }
    void controlsHaveAccessibleNames()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        WindowFixture f;
        TF_CALENDARIO &w = f.create();
        QWidget *widget = ui<QWidget>(w, control.toLatin1().constData());
        // A control passes by its own name or else by its label. In the second case there must be
        // exactly one label with that name, as two would be read out together.
        if (accessibleName(widget) != name)
            QCOMPARE(labelNames(widget), QStringList{name});
    }

    void labelsAreTheBuddiesOfTheirFields_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("field");
        QTest::newRow("Label1") << "Label1"
                                << "CB_FONTE";
        QTest::newRow("Label3") << "Label3"
                                << "CB_FONTEXT";
        QTest::newRow("Label4") << "Label4"
                                << "CB_FONTNAME";
        QTest::newRow("Label2") << "Label2"
                                << "E_DIR_PARAM";
    }
    void labelsAreTheBuddiesOfTheirFields()
    {
        QFETCH(QString, label);
        QFETCH(QString, field);
        WindowFixture f;
        TF_CALENDARIO &w = f.create();
        // Compares the widgets themselves. The buddy is what Qt derives the label relation from,
        // so a drop-down loses its spoken name when this link is broken.
        QCOMPARE(ui<QLabel>(w, label.toLatin1().constData())->buddy(),
                 ui<QWidget>(w, field.toLatin1().constData()));
    }

    void calendarNamesTodayAndThePickedDay()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.startActive();
        QWidget *calendar = ui<QWidget>(w, "CALEND");
        // The date texts depend on the locale, so it is fixed here; otherwise the language of the
        // machine running the test would decide the result.
        calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QCOMPARE(accessibleName(calendar), QStringLiteral("Hoje: 16/12/2026"));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(calendar);
        // The name tells today and the description the picked day. At the start both are the
        // fixture's today.
        QCOMPARE(iface->text(QAccessible::Description),
                 calendar->locale().toString(f.today, QLocale::LongFormat));
        // Right picks the next day, so the description moves on by one day.
        QTest::keyClick(calendar, Qt::Key_Right);
        QCOMPARE(iface->text(QAccessible::Description),
                 calendar->locale().toString(f.today.addDays(1), QLocale::LongFormat));
    }

    void listColumnsAreNamed_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("grid");
        QTest::newRow("sites") << "BU_SITE"
                               << "GRID_SITES";
        QTest::newRow("exec") << "BU_EXEC"
                              << "GRID_EXEC";
    }
    void listColumnsAreNamed()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, grid);
        WindowFixture f;
        TF_CALENDARIO &w = f.startActive();
        press(w, trigger);
        QAccessibleInterface *iface =
            QAccessible::queryAccessibleInterface(ui<QWidget>(w, grid.toLatin1().constData()));
        QVERIFY(iface && iface->tableInterface());
        QStringList headers;
        for (int child = 0; child < iface->childCount(); ++child) {
            // The table's children include the cells along with the headers, so the headers are
            // picked out by role, in column order.
            QAccessibleInterface *cell = iface->child(child);
            if (cell && cell->role() == QAccessible::ColumnHeader)
                headers << cell->text(QAccessible::Name);
        }
        QCOMPARE(headers, (QStringList{QStringLiteral("Título"), QStringLiteral("Sites")}));
        QCOMPARE(iface->tableInterface()->columnDescription(1), QStringLiteral("Sites"));
    }

    // where the double click lands, and with which button -> whether the entry opens
    void doubleClickOpensTheEntry_data()
    {
        QTest::addColumn<QString>("place");
        // The right button is tried as well, as a double click with it must not open anything.
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("opens");
        QTest::newRow("cell") << "cell" << Qt::LeftButton << true;
        // The list has a single entry, which is the current one, so the double click on empty
        // space opens that.
        QTest::newRow("below the rows") << "empty" << Qt::LeftButton << true;
        QTest::newRow("heading row") << "header" << Qt::LeftButton << true;
        QTest::newRow("open cell editor") << "editor" << Qt::LeftButton << true;
        QTest::newRow("right button on a cell") << "cell" << Qt::RightButton << false;
        QTest::newRow("right button on the heading row") << "header" << Qt::RightButton << false;
    }
    void doubleClickOpensTheEntry()
    {
        QFETCH(QString, place);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, opens);
        WindowFixture f;
        f.writeData(QStringLiteral("CALENDARIO_SITES.TXT"),
                    tableFile(2, {{QStringLiteral("Título"), QStringLiteral("Sites")},
                                  {QStringLiteral("a"), QStringLiteral("www.a.example")}}));
        TF_CALENDARIO &w = f.startActive();
        press(w, QStringLiteral("BU_SITE"));
        auto *grid = ui<StringGrid>(w, "GRID_SITES");
        // Row 0 of the model is the heading, so the entry is row 1. The model takes row then
        // column, the reverse of the table's cell().
        const QRect cell = grid->visualRect(grid->model()->index(1, 0));
        QWidget *target = grid->viewport();
        QPoint at = cell.center();
        if (place == QStringLiteral("empty")) {
            // Five pixels above the bottom of the viewport, which the single entry does not reach.
            at = QPoint(cell.center().x(), grid->viewport()->height() - 5);
        } else if (place == QStringLiteral("header")) {
            // The heading is drawn by the header's own viewport, so the click has to go to that
            // widget and not to the grid's.
            target = grid->horizontalHeader()->viewport();
            at = QPoint(40, grid->horizontalHeader()->height() / 2);
        } else if (place == QStringLiteral("editor")) {
            grid->setCurrentIndex(grid->model()->index(1, 1));
            // The editor covers the cell and gets the mouse events in its place, so the click is
            // sent to the line edit itself.
            grid->edit(grid->currentIndex());
            target = grid->viewport()->findChild<QLineEdit *>();
            // Also guards the next line, which would read the height of a null pointer if no
            // editor had opened.
            QVERIFY(target && target->isVisible());
            at = QPoint(10, target->height() / 2);
        }
        QTest::mouseDClick(target, button, Qt::NoModifier, at);
        // The whole list is compared, so an entry opened twice by one double click fails too.
        QCOMPARE(f.shell->opened, opens ? QStringList{QStringLiteral("www.a.example")} : QStringList());
    }

    // page -> its buttons and controls, in the order Tab reaches them
    void tabGoesThroughThePageInItsShownOrder_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QStringList>("chain");
        QTest::newRow("sites") << "BU_SITE" << QStringList{"BU_SITE_MAIS",  "BU_SITE_SOBE", "BU_SITE_DESCE",
                                                           "BU_SITE_SALVA", "BU_SITE_ABRE", "GRID_SITES"};
        QTest::newRow("exec") << "BU_EXEC"
                              << QStringList{"BU_EXEC_MAIS",  "BU_EXEC_SOBE", "BU_EXEC_DESCE", "BU_EXEC_PESQ",
                                             "BU_EXEC_SALVA", "BU_EXEC_ABRE", "GRID_EXEC"};
        // The memo comes after the grid: Tab leaves the grid and does not walk through its cells.
        QTest::newRow("annotations") << "BU_ANOTA"
                                     << QStringList{"BU_ANOTA_MAIS",  "BU_ANOTA_SOBE", "BU_ANOTA_DESCE",
                                                    "BU_ANOTA_SALVA", "GRID_ANOTA",    "M_ANOTA"};
        QTest::newRow("notes") << "BU_NOTAS" << QStringList{"BU_NOTAS_SALVA", "E_NOTAS"};
    }
    void tabGoesThroughThePageInItsShownOrder()
    {
        QFETCH(QString, trigger);
        QFETCH(QStringList, chain);
        WindowFixture f;
        TF_CALENDARIO &w = f.startActive();
        press(w, trigger);
        ui<QWidget>(w, chain.first().toLatin1().constData())->setFocus();
        // One press fewer than there are controls, because the first already has the focus: the
        // six of the sites take 5 presses, compared with the chain from its second name on.
        QCOMPARE(tabThrough(static_cast<int>(chain.size()) - 1), chain.mid(1));
        // And back from the last one.
        QStringList back = chain;
        std::reverse(back.begin(), back.end());
        // The run above ended on the last control, so going back starts there without setting the
        // focus again.
        QCOMPARE(tabThrough(static_cast<int>(chain.size()) - 1, true), back.mid(1));
        // From the page's last control Tab goes round the window back to its first button.
        ui<QWidget>(w, chain.last().toLatin1().constData())->setFocus();
        // The toolbar's buttons in Tab order. A button added to the toolbar has to be added here
        // too.
        const QStringList toolbar{"BU_MENOS", "BU_MAIS", "BU_CALEND", "BU_NOTAS",
                                  "BU_SITE",  "BU_EXEC", "BU_ANOTA",  "BU_SALVA_B"};
        // Eight presses go through the toolbar and a ninth reaches the page's first button.
        QCOMPARE(tabThrough(static_cast<int>(toolbar.size()) + 1), toolbar + QStringList{chain.first()});
    }

    // key on the sites grid, cell editor open -> whether the current entry opens
    void returnOpensTheRow_data()
    {
        // Held as an int, since QFETCH needs the very type the column was declared with; the test
        // turns it back into a Qt::Key.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("editorOpen");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Return") << int(Qt::Key_Return) << false << true;
        // The keypad's key, which has a code of its own and must be handled beside Return.
        QTest::newRow("Enter") << int(Qt::Key_Enter) << false << true;
        // In the editor Return ends the typing, so no entry may open with it.
        QTest::newRow("Return in the cell editor") << int(Qt::Key_Return) << true << false;
    }
    void returnOpensTheRow()
    {
        QFETCH(int, key);
        QFETCH(bool, editorOpen);
        QFETCH(bool, opens);
        WindowFixture f;
        StringGrid *grid = focusedSites(f, 2);
        QWidget *target = grid;
        if (editorOpen) {
            grid->edit(grid->currentIndex());
            target = grid->viewport()->findChild<QLineEdit *>();
            // Return must reach the editor and not the grid, or the case would test the wrong
            // thing.
            QVERIFY(target && target->hasFocus());
        }
        QTest::keyClick(target, Qt::Key(key));
        // Lets queued work run, so that the editor has closed and given the focus back before the
        // next key.
        QCoreApplication::processEvents();
        QCOMPARE(f.shell->opened, opens ? QStringList{QStringLiteral("www.b.example")} : QStringList());
        if (editorOpen) { // Return closed the editor, and the grid has the focus back
            QTest::keyClick(grid, Qt::Key(key));
            // One entry and not two: the Return that closed the editor opened nothing, this one
            // opened "b".
            QCOMPARE(f.shell->opened, QStringList{QStringLiteral("www.b.example")});
        }
    }

    // keys on the sites grid (entry "b" current) -> the entries after them, the current row
    void gridKeysEditTheRows_data()
    {
        QTest::addColumn<QList<QKeyCombination>>("keys");
        QTest::addColumn<QStringList>("entries");
        // A table row with the heading counted, so "b" starts as 2.
        QTest::addColumn<int>("current");
        const QKeyCombination up(Qt::ControlModifier, Qt::Key_Up);
        const QKeyCombination down(Qt::ControlModifier, Qt::Key_Down);
        const QKeyCombination insert(Qt::Key_Insert);
        const QKeyCombination remove(Qt::ControlModifier, Qt::Key_Delete);
        const QKeyCombination undo(Qt::ControlModifier, Qt::Key_Z);
        // Redo has two keys, Ctrl+Shift+Z and Ctrl+Y, and each has a case below.
        const QKeyCombination redo(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
        const QKeyCombination redoY(Qt::ControlModifier, Qt::Key_Y);
        // The moved entry stays current: "b" goes from row 2 to row 1 here, and to row 3 in the
        // next case.
        QTest::newRow("Ctrl+Up") << QList{up} << QStringList{"b", "a", "c"} << 1;
        QTest::newRow("Ctrl+Down") << QList{down} << QStringList{"a", "c", "b"} << 3;
        // The blank entry goes to the end, not after the current one, and becomes current as row
        // 4.
        QTest::newRow("Insert") << QList{insert} << QStringList{"a", "b", "c", ""} << 4;
        // "c" moves up into the place of "b", so the current row is still 2 but holds another
        // entry.
        QTest::newRow("Ctrl+Delete") << QList{remove} << QStringList{"a", "c"} << 2;
        QTest::newRow("Ctrl+Delete, Ctrl+Z") << QList{remove, undo} << QStringList{"a", "b", "c"} << 2;
        // Each Ctrl+Z takes back one step: the first brings "b" back above "a" at row 1, the
        // second moves it down to row 2 again.
        QTest::newRow("Ctrl+Up, Ctrl+Delete, Ctrl+Z twice")
            << QList{up, remove, undo, undo} << QStringList{"a", "b", "c"} << 2;
        QTest::newRow("Ctrl+Delete, Ctrl+Z, Ctrl+Shift+Z")
            << QList{remove, undo, redo} << QStringList{"a", "c"} << 2;
        QTest::newRow("Insert, Ctrl+Z, Ctrl+Y")
            << QList{insert, undo, redoY} << QStringList{"a", "b", "c", ""} << 4;
    }
    void gridKeysEditTheRows()
    {
        QFETCH(QList<QKeyCombination>, keys);
        QFETCH(QStringList, entries);
        QFETCH(int, current);
        WindowFixture f;
        StringGrid *grid = focusedSites(f, 2);
        for (const QKeyCombination key : keys)
            QTest::keyClick(grid, key.key(), key.keyboardModifiers());
        QCoreApplication::processEvents();
        QCOMPARE(firstCells(grid), entries);
        QCOMPARE(grid->table().currentRow(), current);
        // The table and the view each have a current row, and the two must still agree after the
        // rows have moved.
        QCOMPARE(grid->currentIndex().row(), current);
        QVERIFY(grid->hasFocus());
    }

    // Typing into a cell and Ctrl+Z: the cell is as it was, the list unedited.
    void ctrlZUndoesTyping()
    {
        WindowFixture f;
        StringGrid *grid = focusedSites(f, 2);
        // Column first, then row: this is the target of "b", not its title.
        typeIntoCell(grid, 1, 2, QStringLiteral("typed"));
        QCOMPARE(grid->table().cell(1, 2), std::string("typed"));
        // The focus has to be back in the grid, since Ctrl+Z in an open line edit would undo
        // inside that field and not in the list.
        QVERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(grid->table().cell(1, 2), std::string("www.b.example"));
        // Undoing back to the stored contents clears the edited mark, so closing would have
        // nothing to ask about.
        QVERIFY(!ui<PageWidget>(*f.window, "TS_SITE")->isEdited());
        QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(grid->table().cell(1, 2), std::string("typed"));
    }

    // An annotation's text is typed in the memo beside the titles: Tab from a title
    // being typed goes there, and no key or click types into the text column, which
    // the grid never scrolls to (the titles stay in view).
    void tabFromAnAnnotationTitleGoesToItsText()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.startActive();
        press(w, QStringLiteral("BU_ANOTA"));
        auto *grid = ui<StringGrid>(w, "GRID_ANOTA");
        auto *memo = ui<QPlainTextEdit>(w, "M_ANOTA");
        QVERIFY(grid->hasFocus());
        // A letter typed on the grid opens the editor of the current cell with that letter in it,
        // so the rest is typed into the editor to make "Levar".
        typeText(grid, QStringLiteral("L"));
        // The editor is looked up by its cell, which also shows that it opened on the first title.
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->model()->index(0, 0)));
        QVERIFY(editor);
        typeText(editor, QStringLiteral("evar"));
        QTest::keyClick(editor, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(focusedName(), QStringLiteral("M_ANOTA"));
        typeText(memo, QStringLiteral("abc"));
        // Tab stored the title before leaving, and the memo's text went into the second column of
        // the same row.
        QCOMPARE(grid->table().cell(0, 0), std::string("Levar"));
        QCOMPARE(grid->table().cell(1, 0), std::string("abc"));
        QCOMPARE(grid->horizontalScrollBar()->value(), 0);

        // The text column, picked by the arrow keys or a double click, opens no editor.
        grid->setFocus();
        // The text column can be made current, though not edited.
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->currentIndex().column(), 1);
        // Three ways that could open an editor are tried in turn: a letter, F2 and a double click.
        typeText(grid, QStringLiteral("x"));
        QTest::keyClick(grid, Qt::Key_F2);
        doubleClick(grid->viewport(), grid->visualRect(grid->model()->index(0, 1)).center());
        QCOMPARE(grid->indexWidget(grid->model()->index(0, 1)), nullptr);
        // The "x" must not have reached the stored text by another way.
        QCOMPARE(grid->table().cell(1, 0), std::string("abc"));
        QCOMPARE(grid->horizontalScrollBar()->value(), 0);
        QCOMPARE(shownText(memo), QStringLiteral("abc"));
    }

    // The grid's context menu holds "Excluir linha", which deletes the current row.
    void contextMenuDeletesTheRow_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("grid");
        QTest::newRow("sites") << "BU_SITE"
                               << "GRID_SITES";
        QTest::newRow("exec") << "BU_EXEC"
                              << "GRID_EXEC";
        QTest::newRow("annotations") << "BU_ANOTA"
                                     << "GRID_ANOTA";
    }
    void contextMenuDeletesTheRow()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, grid);
        WindowFixture f;
        TF_CALENDARIO &w = f.startActive();
        press(w, trigger);
        auto *view = ui<StringGrid>(w, grid.toLatin1().constData());
        CellTable &table = view->table();
        // Being the count before the insertion, this is also the number of the row that Insert
        // adds at the end.
        const int last = table.rowCount(); // a second entry to delete, typed in
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Insert);
        QCOMPARE(table.rowCount(), last + 1);
        typeIntoCell(view, 0, last, QStringLiteral("gone"));
        // With this policy Qt builds the menu from the widget's actions, so checking actions()
        // below is checking what the menu holds.
        QCOMPARE(view->contextMenuPolicy(), Qt::ActionsContextMenu);
        const QList<QAction *> actions = view->actions();
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.first()->text(), QStringLiteral("Excluir linha"));
        QCOMPARE(actions.first()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
        // The inserted row is still the current one, which is the row the action deletes.
        actions.first()->trigger();
        QCOMPARE(table.rowCount(), last);
        // The count alone would also be right had another row been deleted, so the typed title
        // must be gone as well.
        for (int row = 0; row < table.rowCount(); ++row)
            QVERIFY(table.cell(0, row) != "gone");
    }

    // The buttons name their keys for a screen reader; their hints stay as they were.
    void buttonsNameTheirKeys_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("hint");
        // Only a part of the description: for moving up and down "Ctrl+" is enough, and how the
        // arrow key is named is left open.
        QTest::addColumn<QString>("key");
        QTest::newRow("add") << "BU_SITE"
                             << "BU_SITE_MAIS"
                             << "Adiciona mais linhas"
                             << "Ins";
        QTest::newRow("up") << "BU_EXEC"
                            << "BU_EXEC_SOBE"
                            << "Move para Cima"
                            << "Ctrl+";
        QTest::newRow("down") << "BU_ANOTA"
                              << "BU_ANOTA_DESCE"
                              << "Move para BVaixo"
                              << "Ctrl+";
        QTest::newRow("open") << "BU_SITE"
                              << "BU_SITE_ABRE"
                              << "Abre o registro atual"
                              << "Enter";
        // The save button's tool tip already names its key, so the hint expected here includes it.
        QTest::newRow("save") << "BU_NOTAS"
                              << "BU_NOTAS_SALVA"
                              << "SALVA O REGISTRO ATUAL (Ctrl+S)"
                              << "Ctrl+S";
    }
    void buttonsNameTheirKeys()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, button);
        QFETCH(QString, hint);
        QFETCH(QString, key);
        WindowFixture f;
        TF_CALENDARIO &w = f.startActive();
        press(w, trigger);
        auto *control = ui<QToolButton>(w, button.toLatin1().constData());
        QCOMPARE(control->toolTip(), hint);
        QVERIFY2(control->accessibleDescription().contains(key),
                 qPrintable(control->accessibleDescription()));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
        // The interface is what a screen reader asks, so it must pass on the same text the button
        // was given.
        QVERIFY(iface && iface->text(QAccessible::Description) == control->accessibleDescription());
    }
};

// Supplies main() with a QApplication, which widgets need, and runs the slots of the class.
QTEST_MAIN(TestKeyboardAndAccess)
#include "test_keyboard_and_access.moc"
