// Working the window from the keyboard and with a screen reader: where the focus
// goes, the menu's letters, the save and quit keys, the names the accessibility
// clients read, and double clicks on the launch lists.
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
#include <QToolButton>

using namespace calend;

namespace {

const QString kSettings = QStringLiteral("CALENDARIO_SISTEMA.TXT");

// Shows the window and makes it the active one, so focus and shortcuts behave as
// on a desktop.
TF_CALENDARIO &startActive(WindowFixture &f)
{
    TF_CALENDARIO &w = f.start();
    if (w.isMinimized())
        w.showNormal();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w))
        qFatal("the window did not become active");
    QCoreApplication::processEvents();
    return w;
}

// A tool button is clicked with the mouse, a menu item triggered.
void press(TF_CALENDARIO &w, const QString &trigger)
{
    if (auto *button = w.findChild<QToolButton *>(trigger))
        QTest::mouseClick(button, Qt::LeftButton);
    else
        ui<QAction>(w, trigger.toLatin1().constData())->trigger();
    QCoreApplication::processEvents();
}

bool holdsFocus(const QWidget *control)
{
    const QWidget *focused = QApplication::focusWidget();
    return focused && (focused == control || control->isAncestorOf(focused));
}

QString focusedName()
{
    const QWidget *focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QStringLiteral("<none>");
}

QChar mnemonicOf(const QString &caption)
{
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    return amp >= 0 && amp + 1 < caption.size() ? caption.at(amp + 1).toUpper() : QChar();
}

QString accessibleName(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// The names of the labels a control is labelled by (a label's buddy).
QStringList labelNames(QObject *object)
{
    QStringList names;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        return names;
    const auto relations = iface->relations(QAccessible::Label);
    for (const auto &relation : relations)
        names << relation.first->text(QAccessible::Name);
    return names;
}

} // namespace

class TestKeyboardAndAccess : public QObject
{
    Q_OBJECT

private slots:
    void startFocusesTheVisiblePage()
    {
        WindowFixture f;
        TF_CALENDARIO &w = startActive(f);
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
        TF_CALENDARIO &w = startActive(f);
        // From another page, so the page really changes (the calendar is shown first).
        press(w,
              trigger == QStringLiteral("BU_NOTAS") ? QStringLiteral("BU_SITE") : QStringLiteral("BU_NOTAS"));
        press(w, trigger);
        QVERIFY2(holdsFocus(ui<QWidget>(w, control.toLatin1().constData())), qPrintable(focusedName()));
        // Pressing the button of the page already shown puts the focus back too.
        ui<QWidget>(w, "BU_MENOS")->setFocus();
        press(w, trigger);
        QVERIFY2(holdsFocus(ui<QWidget>(w, control.toLatin1().constData())), qPrintable(focusedName()));
    }

    void typingAfterNotesGoesIntoTheNotes()
    {
        WindowFixture f;
        TF_CALENDARIO &w = startActive(f);
        const QSize before = w.frameGeometry().size();
        press(w, QStringLiteral("BU_NOTAS"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ok "));
        QCOMPARE(ui<QPlainTextEdit>(w, "E_NOTAS")->toPlainText(), QStringLiteral("ok "));
        QCOMPARE(w.frameGeometry().size(), before);
    }

    void toolbarButtonsTakeNoFocusOnClick()
    {
        WindowFixture f;
        TF_CALENDARIO &w = startActive(f);
        for (QToolButton *button : ui<QWidget>(w, "Panel5")->findChildren<QToolButton *>()) {
            QCOMPARE(button->focusPolicy(), Qt::TabFocus);
            QVERIFY(!holdsFocus(button));
        }
    }

    void menusHaveDistinctLetters()
    {
        WindowFixture f;
        TF_CALENDARIO &w = startActive(f);
        auto *bar = ui<QMenuBar>(w, "MainMenu1");
        const QList<QList<QAction *>> levels = {bar->actions(), ui<QMenu>(w, "Arquivo1")->actions()};
        for (const QList<QAction *> &level : levels) {
            QList<QChar> letters;
            for (QAction *action : level) {
                const QChar letter = mnemonicOf(action->text());
                QVERIFY2(!letter.isNull(), qPrintable(action->text()));
                QVERIFY2(!letters.contains(letter), qPrintable(action->text()));
                letters << letter;
            }
        }
        QCOMPARE(mnemonicOf(ui<QMenu>(w, "Arquivo1")->title()), QLatin1Char('A'));
    }

    void altAOpensTheFileMenu()
    {
        WindowFixture f;
        TF_CALENDARIO &w = startActive(f);
        auto *menu = ui<QMenu>(w, "Arquivo1");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(menu->isVisible());
        // Its item's letter picks it: "Sal&var Parâmetros" saves the settings.
        QFile::remove(f.dataPath(kSettings));
        QTest::keyClick(menu, Qt::Key_V);
        QTRY_VERIFY(QFile::exists(f.dataPath(kSettings)));
        QVERIFY(!menu->isVisible());
    }

    void quitKeyCloses()
    {
        WindowFixture f;
        TF_CALENDARIO &w = startActive(f);
        QCOMPARE(ui<QAction>(w, "Sair1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!w.isVisible());
    }

    // page trigger -> the file Ctrl+S writes, and the page visible afterwards
    void saveKeySavesTheVisiblePage_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("file");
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
        TF_CALENDARIO &w = startActive(f);
        press(w, QStringLiteral("BU_NOTAS"));
        press(w, trigger);
        QFile::remove(f.dataPath(file));
        QFile::remove(f.dataPath(kSettings));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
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
        QCOMPARE(ui<QLabel>(w, label.toLatin1().constData())->buddy(),
                 ui<QWidget>(w, field.toLatin1().constData()));
    }

    void calendarNamesTodayAndThePickedDay()
    {
        WindowFixture f;
        TF_CALENDARIO &w = startActive(f);
        QWidget *calendar = ui<QWidget>(w, "CALEND");
        calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QCOMPARE(accessibleName(calendar), QStringLiteral("Hoje: 16/12/2026"));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(calendar);
        QCOMPARE(iface->text(QAccessible::Description),
                 calendar->locale().toString(f.today, QLocale::LongFormat));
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
        TF_CALENDARIO &w = startActive(f);
        press(w, trigger);
        QAccessibleInterface *iface =
            QAccessible::queryAccessibleInterface(ui<QWidget>(w, grid.toLatin1().constData()));
        QVERIFY(iface && iface->tableInterface());
        QStringList headers;
        for (int child = 0; child < iface->childCount(); ++child) {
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
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("opens");
        QTest::newRow("cell") << "cell" << Qt::LeftButton << true;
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
        TF_CALENDARIO &w = startActive(f);
        press(w, QStringLiteral("BU_SITE"));
        auto *grid = ui<StringGrid>(w, "GRID_SITES");
        const QRect cell = grid->visualRect(grid->model()->index(1, 0));
        QWidget *target = grid->viewport();
        QPoint at = cell.center();
        if (place == QStringLiteral("empty")) {
            at = QPoint(cell.center().x(), grid->viewport()->height() - 5);
        } else if (place == QStringLiteral("header")) {
            target = grid->horizontalHeader()->viewport();
            at = QPoint(40, grid->horizontalHeader()->height() / 2);
        } else if (place == QStringLiteral("editor")) {
            grid->setCurrentIndex(grid->model()->index(1, 1));
            grid->edit(grid->currentIndex());
            target = grid->viewport()->findChild<QLineEdit *>();
            QVERIFY(target && target->isVisible());
            at = QPoint(10, target->height() / 2);
        }
        QTest::mouseDClick(target, button, Qt::NoModifier, at);
        QCOMPARE(f.shell->opened, opens ? QStringList{QStringLiteral("www.a.example")} : QStringList());
    }
};

QTEST_MAIN(TestKeyboardAndAccess)
#include "test_keyboard_and_access.moc"
