// The parameters page (font choices, the start-up options and their save) and
// the system page (the raw settings table), driven as the user drives them.
#include "pages/parameters_page.h"
#include "tests/support/read_only.h"
#include "tests/support/window_fixture.h"
#include "widgets/completing_combo.h"
#include "widgets/month_calendar.h"
#include "widgets/page_control.h"
#include "widgets/string_grid.h"

#include <memory>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

using namespace calend;

namespace {

const QString kSettings = QStringLiteral("CALENDARIO_SISTEMA.TXT");

CompletingComboBox *combo(TF_CALENDARIO &w, const QString &name)
{
    return ui<QWidget>(w, "TS_PARAM")->findChild<CompletingComboBox *>(name);
}

// Types into a drop-down list with its whole text selected (or the caret at
// the end), as a user who clicked into it or tabbed to it does.
void typeInto(CompletingComboBox *box, bool selectAll, const QString &keys)
{
    if (selectAll)
        box->lineEdit()->selectAll();
    else
        box->lineEdit()->end(false);
    QTest::keyClicks(box, keys);
}

// The text font as the notes, the lists and the annotations show it.
void checkTextFont(TF_CALENDARIO &w, int size, const QString &family)
{
    for (QWidget *shown : {static_cast<QWidget *>(ui<QPlainTextEdit>(w, "E_NOTAS")),
                           static_cast<QWidget *>(ui<QPlainTextEdit>(w, "M_ANOTA")),
                           static_cast<QWidget *>(ui<StringGrid>(w, "GRID_SITES")),
                           static_cast<QWidget *>(ui<StringGrid>(w, "GRID_EXEC")),
                           static_cast<QWidget *>(ui<StringGrid>(w, "GRID_ANOTA"))}) {
        QCOMPARE(shown->font().pointSize(), size);
        QCOMPARE(shown->font().family(), family);
    }
    for (StringGrid *grid :
         {ui<StringGrid>(w, "GRID_SITES"), ui<StringGrid>(w, "GRID_EXEC"), ui<StringGrid>(w, "GRID_ANOTA")})
        QCOMPARE(grid->defaultRowHeight(), size + 10);
    QCOMPARE(ui<StringGrid>(w, "GRID_SISTEMA")->defaultRowHeight(), 18);
}

// A second run of the program over the same executable folder.
std::unique_ptr<TF_CALENDARIO> startAgain(WindowFixture &f)
{
    Environment env = f.environment();
    env.ask = nullptr;
    auto window = std::make_unique<TF_CALENDARIO>(env);
    window->show();
    QCoreApplication::processEvents();
    return window;
}

// Key presses that type text, accented letters included.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        const auto key = static_cast<Qt::Key>(ch.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(ch), Qt::NoModifier);
    }
}

// The settings cell as a user types it on the system page: pick the cell,
// start typing (which opens the in-place editor), go on in the editor.
QLineEdit *typeIntoSettingsCell(TF_CALENDARIO &w, int col, int row, const QString &text)
{
    StringGrid *grid = ui<StringGrid>(w, "GRID_SISTEMA");
    const QModelIndex cell = grid->model()->index(row, col);
    // A click on the cell already picked would wait for a double click first.
    if (grid->currentIndex() != cell)
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    typeText(grid, text.left(1));
    auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
    if (editor)
        typeText(editor, text.mid(1));
    return editor;
}

} // namespace

class TestParametersAndSystem : public QObject
{
    Q_OBJECT

private slots:
    void parametersPageLayout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place"); // a width or height of 0 is not checked
        QTest::addColumn<QString>("text");
        const QString folder = QStringLiteral("<data folder>");
        QTest::newRow("BU_PARAM_SALVA")
            << "BU_PARAM_SALVA" << QRect(8, 7, 32, 26) << "SALVA O REGISTRO ATUAL";
        QTest::newRow("CB_FONTE") << "CB_FONTE" << QRect(16, 56, 49, 0) << "8";
        QTest::newRow("Label1") << "Label1" << QRect(69, 60, 0, 0) << "Tamanho da Fonte do Calendário";
        QTest::newRow("CB_FONTEXT") << "CB_FONTEXT" << QRect(16, 80, 49, 0) << "8";
        QTest::newRow("Label3") << "Label3" << QRect(69, 84, 0, 0) << "Tamanho da Fonte dos textos";
        QTest::newRow("CB_FONTNAME") << "CB_FONTNAME" << QRect(16, 104, 121, 0) << "MS Sans Serif";
        QTest::newRow("Label4") << "Label4" << QRect(139, 108, 0, 0) << "Fontes";
        QTest::newRow("CB_AUTORUN") << "CB_AUTORUN" << QRect(264, 56, 225, 0)
                                    << "Iniciar automaticamente com o Windows";
        QTest::newRow("CB_MINIMIZE") << "CB_MINIMIZE" << QRect(264, 72, 225, 0) << "Iconizar ao Iniciar";
        QTest::newRow("Label2") << "Label2" << QRect(19, 152, 0, 0) << "Pasta dos Parâmetros";
        QTest::newRow("E_DIR_PARAM") << "E_DIR_PARAM" << QRect(16, 165, 361, 0) << folder;
    }
    void parametersPageLayout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(QString, text);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        ui<QAction>(w, "Parmetros1")->trigger();
        QCOMPARE(ui<PageControl>(w, "PC_GERAL")->activePage(), ui<QWidget>(w, "TS_PARAM"));
        auto *control = ui<QWidget>(w, "TS_PARAM")->findChild<QWidget *>(name);
        QVERIFY(control);
        QVERIFY(control->isVisible());
        const QPoint onPage = control->mapTo(ui<QWidget>(w, "TS_PARAM"), QPoint(0, 0));
        const QPoint onBar = control->parentWidget() == ui<QFrame>(w, "Panel4") ? control->pos() : onPage;
        QCOMPARE(onBar, place.topLeft());
        // Captions are never cut: a check box grows past its designed width only
        // as far as its caption needs.
        if (qobject_cast<QLabel *>(control) || qobject_cast<QCheckBox *>(control))
            QVERIFY(control->width() >= control->sizeHint().width());
        if (qobject_cast<QCheckBox *>(control))
            QCOMPARE(control->width(), std::max(place.width(), control->sizeHint().width()));
        else if (place.width() > 0)
            QCOMPARE(control->width(), place.width());
        if (place.height() > 0)
            QCOMPARE(control->height(), place.height());

        QString shown;
        if (auto *box = qobject_cast<CompletingComboBox *>(control))
            shown = box->text();
        else if (auto *label = qobject_cast<QLabel *>(control))
            shown = label->text();
        else if (auto *check = qobject_cast<QCheckBox *>(control))
            shown = check->text();
        else if (auto *edit = qobject_cast<QLineEdit *>(control))
            shown = edit->text();
        else if (auto *button = qobject_cast<QToolButton *>(control)) {
            // The hint leads the tooltip; the keys that press the button may follow it.
            shown = button->accessibleName();
            QVERIFY(button->toolTip().startsWith(shown));
        }
        if (text == QStringLiteral("<data folder>"))
            text = QDir::toNativeSeparators(f.dataFolder());
        QCOMPARE(shown, text);
    }

    void parametersPageFrame()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        ui<QAction>(w, "Parmetros1")->trigger();
        QCOMPARE(ui<QFrame>(w, "Panel4")->parentWidget(), ui<QWidget>(w, "TS_PARAM"));
        QCOMPARE(ui<QFrame>(w, "Panel4")->pos(), QPoint(0, 0));
        QCOMPARE(ui<QFrame>(w, "Panel4")->height(), 41);
        QVERIFY(ui<QFrame>(w, "Panel4")->width() >= ui<QWidget>(w, "TS_PARAM")->width());
        QVERIFY(!ui<QToolButton>(w, "BU_PARAM_SALVA")->autoRaise());
        QVERIFY(ui<QLineEdit>(w, "E_DIR_PARAM")->isReadOnly());
        // Read-only means the user's typing does not change it.
        QTest::keyClicks(ui<QLineEdit>(w, "E_DIR_PARAM"), QStringLiteral("xyz"));
        QCOMPARE(ui<QLineEdit>(w, "E_DIR_PARAM")->text(), QDir::toNativeSeparators(f.dataFolder()));
    }

    void listItems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("visible");
        QTest::newRow("CB_FONTE") << "CB_FONTE" << QStringList{"4", "5", "6", "7", "8", "9", "10", "12", "14"}
                                  << 20;
        QTest::newRow("CB_FONTEXT") << "CB_FONTEXT"
                                    << QStringList{"6", "7", "8", "9", "10", "12", "14", "16", "18"} << 20;
        QTest::newRow("CB_FONTNAME") << "CB_FONTNAME"
                                     << QStringList{"Arial",
                                                    "Arial Black",
                                                    "Arial Narrow",
                                                    "Arial Rounded MT Bold",
                                                    "Bahnschrift Light SemiCondensed",
                                                    "MS Sans Serif",
                                                    "System",
                                                    "Small Fonts",
                                                    "Tahoma",
                                                    "Verdana"}
                                     << 30;
    }
    void listItems()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, items);
        QFETCH(int, visible);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        CompletingComboBox *box = combo(w, name);
        QVERIFY(box);
        QStringList shown;
        for (int i = 0; i < box->count(); ++i)
            shown << box->itemText(i);
        QCOMPARE(shown, items);
        QCOMPARE(box->maxVisibleItems(), visible);
        QVERIFY(box->isEditable());
    }

    void focusOrder()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        ui<QAction>(w, "Parmetros1")->trigger();
        // The order the page reads in: the font lists, the options beside them, the folder below.
        const QList<QWidget *> order{
            ui<CompletingComboBox>(w, "CB_FONTE"),    ui<CompletingComboBox>(w, "CB_FONTEXT"),
            ui<CompletingComboBox>(w, "CB_FONTNAME"), ui<QCheckBox>(w, "CB_AUTORUN"),
            ui<QCheckBox>(w, "CB_MINIMIZE"),          ui<QLineEdit>(w, "E_DIR_PARAM")};
        ui<CompletingComboBox>(w, "CB_FONTE")->setFocus(Qt::TabFocusReason);
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
            QWidget *focused = w.focusWidget();
            // An editable list's field hands its focus to the list.
            while (focused && !order.contains(focused) &&
                   focused->parentWidget() != ui<QWidget>(w, "TS_PARAM"))
                focused = focused->parentWidget();
            QCOMPARE(focused ? focused->objectName() : QString(), order.at(i)->objectName());
        }
    }

    // (list, start text selected or caret at the end, keys typed) -> (text shown, calendar font)
    void typingIntoTheLists_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("calendarFont");
        QTest::newRow("'1' over the size completes to 10") << "CB_FONTE" << true << "1"
                                                           << "10" << 10;
        QTest::newRow("then '2' replaces the completed rest") << "CB_FONTE" << true << "12"
                                                              << "12" << 12;
        QTest::newRow("nothing begins with '3'") << "CB_FONTE" << true << "3"
                                                 << "3" << 8;
        QTest::newRow("after the text, nothing begins with '84'") << "CB_FONTE" << false << "4"
                                                                  << "84" << 8;
        QTest::newRow("backspace undoes the completion, not the font") << "CB_FONTE" << true << "1\b"
                                                                       << "1" << 10;
        QTest::newRow("text size completes, calendar untouched") << "CB_FONTEXT" << true << "1"
                                                                 << "10" << 8;
        QTest::newRow("text size typed past the items") << "CB_FONTEXT" << true << "30"
                                                        << "30" << 8;
        QTest::newRow("text size that is not a number") << "CB_FONTEXT" << true << "1-2"
                                                        << "1-2" << 8;
        QTest::newRow("font name completes regardless of case") << "CB_FONTNAME" << true << "ta"
                                                                << "tahoma" << 8;
        QTest::newRow("font name: first item in list order") << "CB_FONTNAME" << true << "arial "
                                                             << "arial Black" << 8;
        QTest::newRow("font name: further letters pick the next item") << "CB_FONTNAME" << true << "arial n"
                                                                       << "arial narrow" << 8;
    }
    void typingIntoTheLists()
    {
        QFETCH(QString, name);
        QFETCH(bool, selectAll);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(int, calendarFont);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        ui<QAction>(w, "Parmetros1")->trigger();
        CompletingComboBox *box = combo(w, name);
        QVERIFY(box);
        typeInto(box, selectAll, keys);
        QCOMPARE(box->text(), shown);
        QCOMPARE(ui<MonthCalendar>(w, "CALEND")->fontSize(), calendarFont);
        QVERIFY(f.errors.isEmpty());
    }

    void pickingACalendarSizeFromTheList()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        ui<QAction>(w, "Parmetros1")->trigger();
        QCOMPARE(fileCell(f.readData(kSettings), 0, 1), QStringLiteral("8"));

        ui<CompletingComboBox>(w, "CB_FONTE")->showPopup();
        QAbstractItemView *list = ui<CompletingComboBox>(w, "CB_FONTE")->view();
        list->setCurrentIndex(
            list->model()->index(ui<CompletingComboBox>(w, "CB_FONTE")->findText(QStringLiteral("14")), 0));
        QTest::keyClick(list, Qt::Key_Return);

        QCOMPARE(ui<CompletingComboBox>(w, "CB_FONTE")->text(), QStringLiteral("14"));
        QCOMPARE(ui<MonthCalendar>(w, "CALEND")->fontSize(), 14);
        QCOMPARE(ui<MonthCalendar>(w, "CALEND")->font().pointSize(), 14);
        QCOMPARE(fileCell(f.readData(kSettings), 0, 1), QStringLiteral("8"));
        ui<QAction>(w, "M_PARAM")->trigger();
        QCOMPARE(fileCell(f.readData(kSettings), 0, 1), QStringLiteral("14"));
    }

    // Keys typed over the text size, then the page saved: what the file holds
    // after the save, and what the text size becomes.
    void savingTheTextSize_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("above 18 becomes 12") << "30"
                                             << "30"
                                             << "12";
        QTest::newRow("'1' completed to 10") << "1"
                                             << "10"
                                             << "10";
        QTest::newRow("below 4 becomes 8") << "2"
                                           << "2"
                                           << "8";
        QTest::newRow("an item as it is") << "16"
                                          << "16"
                                          << "16";
        QTest::newRow("spaces kept as typed") << " 14"
                                              << " 14"
                                              << " 14";
    }
    void savingTheTextSize()
    {
        QFETCH(QString, keys);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        ui<QAction>(w, "Parmetros1")->trigger();
        typeInto(ui<CompletingComboBox>(w, "CB_FONTEXT"), true, keys);
        ui<QToolButton>(w, "BU_PARAM_SALVA")->click();

        QVERIFY(f.errors.isEmpty());
        // Both saves of the settings come before the correction.
        QCOMPARE(fileCell(f.readData(kSettings), 1, 1), stored);
        QCOMPARE(ui<PageControl>(w, "PC_GERAL")->activePage(), ui<CalendarPage>(w, "TS_CALEND"));
        QCOMPARE(ui<CompletingComboBox>(w, "CB_FONTEXT")->text(), shown);
        checkTextFont(w, shown.trimmed().toInt(), QStringLiteral("MS Sans Serif"));
        QVERIFY(w.close());
        QCOMPARE(fileCell(f.readData(kSettings), 1, 1), shown);
    }

    void textSizeThatIsNotANumber_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("named");
        QTest::newRow("1-2") << "1-2"
                             << "1-2";
        QTest::newRow("named after filtering") << "1 - 2x"
                                               << "1-2";
    }
    void textSizeThatIsNotANumber()
    {
        QFETCH(QString, keys);
        QFETCH(QString, named);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        ui<QAction>(w, "Parmetros1")->trigger();
        typeInto(ui<CompletingComboBox>(w, "CB_FONTEXT"), true, keys);
        ui<QToolButton>(w, "BU_PARAM_SALVA")->click();

        QCOMPARE(f.errors, QStringList{QStringLiteral("'%1' is not a valid integer value").arg(named)});
        QCOMPARE(fileCell(f.readData(kSettings), 1, 1), keys);
        QCOMPARE(ui<PageControl>(w, "PC_GERAL")->activePage(), ui<CalendarPage>(w, "TS_CALEND"));
        QCOMPARE(ui<CompletingComboBox>(w, "CB_FONTEXT")->text(), keys);
        checkTextFont(w, 8, QStringLiteral("MS Sans Serif"));
    }

    // Keys typed over the font name, then the page saved: the name kept in the
    // list and the settings, and the family the texts are shown in.
    void savingTheFontName_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("applied");
        const QString longName = QStringLiteral("Nimbus Sans Narrow Condensed Extra Light");
        QTest::newRow("a 40-character name is cut to 31") << longName << longName << longName.left(31);
        QTest::newRow("a completed name") << "ta"
                                          << "tahoma"
                                          << "tahoma";
        QTest::newRow("empty keeps the family") << "\b"
                                                << ""
                                                << "Verdana";
    }
    void savingTheFontName()
    {
        QFETCH(QString, keys);
        QFETCH(QString, kept);
        QFETCH(QString, applied);
        WindowFixture f;
        f.writeData(kSettings, settingsFile({{2, 1, QStringLiteral("Verdana")}}));
        TF_CALENDARIO &w = f.start();
        checkTextFont(w, 8, QStringLiteral("Verdana"));
        ui<QAction>(w, "Parmetros1")->trigger();
        typeInto(ui<CompletingComboBox>(w, "CB_FONTNAME"), true, keys);
        ui<QToolButton>(w, "BU_PARAM_SALVA")->click();

        QVERIFY(f.errors.isEmpty());
        QCOMPARE(ui<CompletingComboBox>(w, "CB_FONTNAME")->text(), kept);
        QCOMPARE(fileCell(f.readData(kSettings), 2, 1), kept);
        checkTextFont(w, 8, applied);
    }

    void shrinkThenSaveAllOnTheParametersPage()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        ui<QAction>(w, "Parmetros1")->trigger();
        ui<QToolButton>(w, "BU_MENOS")->click();
        QCOMPARE(QSize(w.windowWidth(), w.windowHeight()), QSize(250, 93));
        QCOMPARE(ui<PageControl>(w, "PC_GERAL")->activePage(), ui<QWidget>(w, "TS_PARAM"));
        ui<QToolButton>(w, "BU_SALVA_B")->click();
        QVERIFY(f.errors.isEmpty());
        QCOMPARE(QSize(w.windowWidth(), w.windowHeight()), QSize(230, 288));
        QCOMPARE(ui<PageControl>(w, "PC_GERAL")->activePage(), ui<CalendarPage>(w, "TS_CALEND"));
    }

    // (box checked, an entry there before) -> the entry after the save (what the real
    // entry writes is checked in tests/system/test_autostart.cpp)
    void startWithTheSession_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("entryBefore");
        QTest::newRow("checked writes the entry") << true << false;
        QTest::newRow("checked replaces an old entry") << true << true;
        QTest::newRow("unchecked removes the entry") << false << true;
        QTest::newRow("unchecked without an entry") << false << false;
    }
    void startWithTheSession()
    {
        QFETCH(bool, checked);
        QFETCH(bool, entryBefore);
        WindowFixture f;
        f.autostart->entry = entryBefore;
        TF_CALENDARIO &w = f.start();
        // Nothing changes before the parameters are saved.
        QCOMPARE(f.autostart->writes + f.autostart->removals, 0);
        ui<QAction>(w, "Parmetros1")->trigger();
        if (ui<QCheckBox>(w, "CB_AUTORUN")->isChecked() != checked)
            QTest::mouseClick(ui<QCheckBox>(w, "CB_AUTORUN"), Qt::LeftButton);
        QCOMPARE(ui<QCheckBox>(w, "CB_AUTORUN")->isChecked(), checked);
        ui<QToolButton>(w, "BU_PARAM_SALVA")->click();

        QVERIFY(f.errors.isEmpty());
        QCOMPARE(fileCell(f.readData(kSettings), 0, 2), checked ? QStringLiteral("S") : QStringLiteral("N"));
        QCOMPARE(f.autostart->entry, checked);
        QCOMPARE(f.autostart->writes, checked ? 1 : 0);
        QCOMPARE(f.autostart->removals, checked ? 0 : 1);
    }

    void settingsThatCannotBeWritten_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::newRow("entry written") << true;
        QTest::newRow("entry removed") << false;
    }
    void settingsThatCannotBeWritten()
    {
        QFETCH(bool, checked);
        WindowFixture f;
        f.autostart->entry = !checked;
        TF_CALENDARIO &w = f.start();
        ui<QAction>(w, "Parmetros1")->trigger();
        ui<QCheckBox>(w, "CB_AUTORUN")->setChecked(checked);
        typeInto(ui<CompletingComboBox>(w, "CB_FONTEXT"), true, QStringLiteral("30"));
        const QByteArray before = f.readData(kSettings);
        f.errors.clear();
        {
            ReadOnly locked(f.dataFolder());
            ReadOnly lockedFile(f.dataPath(QStringLiteral("CALENDARIO_SISTEMA.TXT")));
            if (!locked.holds())
                QSKIP(locked.whyNot());
            ui<QToolButton>(w, "BU_PARAM_SALVA")->click();
        }
        QCOMPARE(f.errors, QStringList{QStringLiteral("File access denied")});
        QCOMPARE(f.autostart->entry, checked);
        QCOMPARE(f.readData(kSettings), before);
        QCOMPARE(ui<PageControl>(w, "PC_GERAL")->activePage(), ui<QWidget>(w, "TS_PARAM"));
        QCOMPARE(ui<CompletingComboBox>(w, "CB_FONTEXT")->text(), QStringLiteral("30"));
        checkTextFont(w, 8, QStringLiteral("MS Sans Serif"));
    }

    // (the settings' box, an entry for this program there, the box clicked) -> what
    // the page says beside the box; its save makes the entry what the box says.
    void startWithTheSessionTellsTheTruth_data()
    {
        QTest::addColumn<QString>("setting"); // empty: the first start, no settings yet
        QTest::addColumn<bool>("entry");
        QTest::addColumn<bool>("click");
        QTest::addColumn<QString>("told");
        const QString missing =
            QStringLiteral("A entrada de início automático ainda não existe: salve para criá-la.");
        const QString present =
            QStringLiteral("A entrada de início automático ainda existe: salve para removê-la.");
        QTest::newRow("first start, no entry") << "" << false << false << missing;
        QTest::newRow("first start, entry") << "" << true << false << "";
        QTest::newRow("checked, entry") << "S" << true << false << "";
        QTest::newRow("checked, no entry") << "S" << false << false << missing;
        QTest::newRow("unchecked, entry") << "N" << true << false << present;
        QTest::newRow("unchecked, no entry") << "N" << false << false << "";
        QTest::newRow("checked, entry, unticked") << "S" << true << true << present;
        QTest::newRow("unchecked, entry, ticked") << "N" << true << true << "";
        QTest::newRow("unchecked, no entry, ticked") << "N" << false << true << missing;
    }
    void startWithTheSessionTellsTheTruth()
    {
        QFETCH(QString, setting);
        QFETCH(bool, entry);
        QFETCH(bool, click);
        QFETCH(QString, told);
        WindowFixture f;
        if (!setting.isEmpty())
            f.writeData(kSettings, settingsFile({{0, 2, setting}}));
        f.autostart->entry = entry;
        TF_CALENDARIO &w = f.start();
        ui<QAction>(w, "Parmetros1")->trigger();
        auto *box = ui<QCheckBox>(w, "CB_AUTORUN");
        auto *state = ui<QLabel>(w, "autorunState");
        if (click)
            QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(state->isVisible() ? state->text() : QString(), told);
        QCOMPARE(box->accessibleDescription(), told);

        const bool checked = box->isChecked();
        ui<QToolButton>(w, "BU_PARAM_SALVA")->click();
        QVERIFY(f.errors.isEmpty());
        QCOMPARE(f.autostart->entry, checked);
        ui<QAction>(w, "Parmetros1")->trigger();
        QVERIFY(!state->isVisible());
    }

    // The entry cannot be written or removed: the save says so.
    void startWithTheSessionThatCannotBeSet_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::newRow("written") << true;
        QTest::newRow("removed") << false;
    }
    void startWithTheSessionThatCannotBeSet()
    {
        QFETCH(bool, checked);
        WindowFixture f;
        f.writeData(kSettings, settingsFile({{0, 2, checked ? QStringLiteral("S") : QStringLiteral("N")}}));
        f.autostart->entry = !checked;
        TF_CALENDARIO &w = f.start();
        ui<QAction>(w, "Parmetros1")->trigger();
        f.autostart->failure = "Permission denied: \"/home/ana/.config/autostart/P_CALENDARIO.desktop\"";
        ui<QToolButton>(w, "BU_PARAM_SALVA")->click();
        const QString expected =
            checked ? QStringLiteral("Não foi possível gravar a entrada de início automático: ")
                    : QStringLiteral("Não foi possível remover a entrada de início automático: ");
        QCOMPARE(f.errors, QStringList{expected + QString::fromStdString(f.autostart->failure)});
        QCOMPARE(f.autostart->entry, !checked);
        // The settings are saved all the same.
        QCOMPARE(fileCell(f.readData(kSettings), 0, 2), checked ? QStringLiteral("S") : QStringLiteral("N"));
        // And the page, seen again, says the entry is still not as the box says.
        ui<QAction>(w, "Parmetros1")->trigger();
        QVERIFY(ui<QLabel>(w, "autorunState")->isVisible());
    }

    // (cell, text typed on the system page) -> whether the text outlives a restart
    void settingsCellsTypedOnTheSystemPage_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("kept");
        QTest::newRow("a cell the program does not own") << 5 << 3 << "Observação 1" << true;
        QTest::newRow("another free cell") << 3 << 4 << "x" << true;
        QTest::newRow("the window top") << 0 << 0 << "999" << false;
    }
    void settingsCellsTypedOnTheSystemPage()
    {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(bool, kept);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        ui<QAction>(w, "Sistema")->trigger();
        QCOMPARE(ui<PageControl>(w, "PC_GERAL")->activePage(), ui<QWidget>(w, "TS_SISTEMA"));
        QLineEdit *editor = typeIntoSettingsCell(w, col, row, typed);
        QVERIFY(editor);
        // Still being edited, and already in the cell.
        QVERIFY(editor->isVisible());
        QCOMPARE(fromCp1252(ui<StringGrid>(w, "GRID_SISTEMA")->table().cell(col, row)), typed);
        const int top = w.windowTop();
        QVERIFY(w.close());

        const QString stored = fileCell(f.readData(kSettings), col, row);
        QCOMPARE(stored == typed, kept);
        std::unique_ptr<TF_CALENDARIO> again = startAgain(f);
        QVERIFY(f.errors.isEmpty());
        QCOMPARE(fromCp1252(ui<StringGrid>(*again, "GRID_SISTEMA")->table().cell(col, row)) == typed, kept);
        if (!kept)
            QCOMPARE(again->windowTop(), top);
        QVERIFY(again->close());
        QCOMPARE(fileCell(f.readData(kSettings), col, row) == typed, kept);
    }

    void systemPageOnTheCompactStripStaysCompact()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        ui<QToolButton>(w, "BU_MENOS")->click();
        ui<QAction>(w, "Sistema")->trigger();
        QCOMPARE(ui<PageControl>(w, "PC_GERAL")->activePage(), ui<QWidget>(w, "TS_SISTEMA"));
        QCOMPARE(QSize(w.windowWidth(), w.windowHeight()), QSize(250, 93));
    }

    // The system page says where the data folder is, and a long path does not widen
    // the compact strip.
    void systemPageSaysWhereTheDataIs_data()
    {
        QTest::addColumn<QString>("programFolder");
        QTest::newRow("the test's folder") << QString();
        QTest::newRow("a long path") << QString(200, u'p');
    }
    void systemPageSaysWhereTheDataIs()
    {
        QFETCH(QString, programFolder);
        WindowFixture f;
        f.programFolder = programFolder;
        QVERIFY(QDir().mkpath(f.exeFolder()));
        TF_CALENDARIO &w = f.start();
        ui<QToolButton>(w, "BU_MENOS")->click();
        ui<QAction>(w, "Sistema")->trigger();
        QCOMPARE(ui<QLabel>(w, "dataFolder")->text(),
                 QStringLiteral("Pasta dos dados: ") + QDir::toNativeSeparators(f.dataFolder()));
        QCOMPARE(QSize(w.windowWidth(), w.windowHeight()), QSize(250, 93));
    }

    void selectingASettingsCellSetsTheSitesRow_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::newRow("(3, 2)") << 3 << 2;
        QTest::newRow("(1, 4)") << 1 << 4;
        QTest::newRow("(5, 5)") << 5 << 5;
    }
    void selectingASettingsCellSetsTheSitesRow()
    {
        QFETCH(int, col);
        QFETCH(int, row);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        ui<QAction>(w, "Sistema")->trigger();
        QCOMPARE(ui<LinkListPage>(w, "TS_SITE")->currentRow(), 1);
        StringGrid *grid = ui<StringGrid>(w, "GRID_SISTEMA");
        const QModelIndex cell = grid->model()->index(row, col);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        QCOMPARE(ui<LinkListPage>(w, "TS_SITE")->currentRow(), row);
        QCOMPARE(ui<LinkListPage>(w, "TS_EXEC")->currentRow(), 1);
    }

    void settingsGridRowHeightIgnoresTheTextFont_data()
    {
        QTest::addColumn<QString>("textSize");
        QTest::addColumn<int>("listRowHeight");
        QTest::newRow("6") << "6" << 16;
        QTest::newRow("18") << "18" << 28;
        QTest::newRow("too large") << "40" << 22;
    }
    void settingsGridRowHeightIgnoresTheTextFont()
    {
        QFETCH(QString, textSize);
        QFETCH(int, listRowHeight);
        WindowFixture f;
        f.writeData(kSettings, settingsFile({{1, 1, textSize}}));
        TF_CALENDARIO &w = f.start();
        ui<QAction>(w, "Sistema")->trigger();
        QCOMPARE(ui<StringGrid>(w, "GRID_SITES")->defaultRowHeight(), listRowHeight);
        QCOMPARE(ui<StringGrid>(w, "GRID_SISTEMA")->defaultRowHeight(), 18);
        QCOMPARE(ui<StringGrid>(w, "GRID_SISTEMA")->rowHeight(3), 18);
        QCOMPARE(ui<StringGrid>(w, "GRID_SISTEMA")->table().colCount(), 6);
        QCOMPARE(ui<StringGrid>(w, "GRID_SISTEMA")->table().rowCount(), 6);
        QCOMPARE(ui<StringGrid>(w, "GRID_SISTEMA")->table().fixedRows(), 0);
    }
};

QTEST_MAIN(TestParametersAndSystem)
#include "test_parameters_and_system.moc"
