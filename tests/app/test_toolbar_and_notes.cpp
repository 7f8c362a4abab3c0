// The toolbar's size steps and page buttons, the menu, save all, and the
// calendar and notes pages.
#include "pages/calendar_page.h"
#include "tests/support/read_only.h"
#include "tests/support/window_fixture.h"
#include "widgets/month_calendar.h"
#include "widgets/page_control.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace calend;

namespace {

const QString kSettings = QStringLiteral("CALENDARIO_SISTEMA.TXT");
const QString kNotes = QStringLiteral("CALENDARIO_NOTAS.TXT");

// Looks for a tool button of that name first and a menu action second, so one data column can name
// either kind of trigger. QFAIL only returns from this helper: the calling test is marked failed
// but still runs its own checks afterwards.
void press(TF_CALENDARIO &w, const QString &trigger)
{
    if (auto *button = w.findChild<QToolButton *>(trigger))
        button->click();
    else if (auto *action = w.findChild<QAction *>(trigger))
        action->trigger();
    else
        QFAIL(qPrintable(QStringLiteral("no control ") + trigger));
}

// A caption as shown, without the '&' that marks its underlined letter.
QString withoutMnemonic(QString caption)
{
    // Works on its own copy and drops every ampersand, so a caption with a literal "&&" would lose
    // both.
    return caption.remove(QLatin1Char('&'));
}

} // namespace

// Apart from the _data functions, each slot builds its own WindowFixture, so no window or data
// file carries over between tests or rows. Tests drive the real controls by object name and then
// look at the window, at the files written, or at the errors and opened paths the fixture
// recorded. Files or a date the window must find at startup are set before start(); those meant to
// appear under a running window come after it.
class TestToolbarAndNotes : public QObject
{
    Q_OBJECT

private slots:
    void toolbarButtonsAsDesigned_data()
    {
        // The names here must match the QFETCH names, and each row must stream its values in this
        // same order.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("flat");
        // The lefts and widths chain: 4 + 25 = 29 is where BU_MAIS begins, which ends at 54. After
        // a gap of 2 the other buttons follow without gaps from 56, and the last ends at 216 + 32
        // = 248, just inside the 250-wide compact strip.
        QTest::newRow("BU_MENOS") << "BU_MENOS" << 4 << 25 << "Diminuir" << true;
        QTest::newRow("BU_MAIS") << "BU_MAIS" << 29 << 25 << "Aumentar" << true;
        QTest::newRow("BU_CALEND") << "BU_CALEND" << 56 << 32 << "Calendário" << true;
        QTest::newRow("BU_NOTAS") << "BU_NOTAS" << 88 << 32 << "Notas" << true;
        QTest::newRow("BU_SITE") << "BU_SITE" << 120 << 32 << "Abrir Site" << true;
        QTest::newRow("BU_EXEC") << "BU_EXEC" << 152 << 32 << "Executar" << true;
        QTest::newRow("BU_ANOTA") << "BU_ANOTA" << 184 << 32 << "Anotações" << true;
        QTest::newRow("BU_SALVA_B") << "BU_SALVA_B" << 216 << 32 << "SALVA Cadastros" << false;
    }
    void toolbarButtonsAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(int, left);
        QFETCH(int, width);
        QFETCH(QString, hint);
        QFETCH(bool, flat);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        // The search starts at Panel5, so a button that was moved to another parent is not found,
        // and the check below stops the test before the pointer is used.
        auto *button = ui<QFrame>(w, "Panel5")->findChild<QToolButton *>(name);
        QVERIFY(button);
        QCOMPARE(button->geometry().left(), left);
        QCOMPARE(button->width(), width);
        QCOMPARE(button->height(), 26);
        QCOMPARE(button->toolTip(), hint);
        QCOMPARE(button->accessibleName(), hint);
        QCOMPARE(button->autoRaise(), flat);
        QVERIFY(!button->icon().isNull());
        QCOMPARE(ui<QFrame>(w, "Panel5")->height(), 33);
    }

    // (start size, step, trigger) -> (outer size, page, step afterwards)
    void sizeSteps_data()
    {
        QTest::addColumn<QSize>("start");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("stepAfter");
        // These are outer sizes, width first, as windowWidth() and windowHeight() report them.
        const QSize strip(250, 93), small(230, 288), large(650, 574), other(500, 400);
        // Enlarging goes by the step, not by the size at hand: step 0 leads to the small size and
        // step 1 to the large one. That is why a 500 by 400 window gets smaller here.
        QTest::newRow("enlarge from 0") << other << 0 << "BU_MAIS" << small << "TS_CALEND" << 1;
        QTest::newRow("enlarge from 1") << small << 1 << "BU_MAIS" << large << "TS_CALEND" << 2;
        QTest::newRow("enlarge never shrunk")
            << QSize(700, 600) << 0 << "BU_MAIS" << small << "TS_CALEND" << 1;
        QTest::newRow("calendar from strip") << strip << 0 << "BU_CALEND" << small << "TS_CALEND" << 1;
        QTest::newRow("notes from strip") << strip << 0 << "BU_NOTAS" << small << "TS_NOTA" << 1;
        // Sites, exec, annotations and parameters need the large size, so from the strip they jump
        // straight to step 2, while calendar and notes stop at step 1.
        QTest::newRow("sites from strip") << strip << 0 << "BU_SITE" << large << "TS_SITE" << 2;
        QTest::newRow("exec from strip") << strip << 0 << "BU_EXEC" << large << "TS_EXEC" << 2;
        QTest::newRow("annotations from strip") << strip << 0 << "BU_ANOTA" << large << "TS_ANOTA" << 2;
        QTest::newRow("parameters from strip") << strip << 0 << "Parmetros1" << large << "TS_PARAM" << 2;
        QTest::newRow("system stays compact") << strip << 0 << "Sistema" << strip << "TS_SISTEMA" << 0;
        // A page button grows a window only when it is too small. Here both the size and the step
        // stay as they were, even though the step says 0.
        QTest::newRow("sites keeps a large window") << other << 0 << "BU_SITE" << other << "TS_SITE" << 0;
        // Close to the limit: the 93-high strip grows for the notes, while a height of 100 is
        // already enough.
        QTest::newRow("notes keeps a 100-high window")
            << QSize(300, 100) << 2 << "BU_NOTAS" << QSize(300, 100) << "TS_NOTA" << 2;
    }
    void sizeSteps()
    {
        QFETCH(QSize, start);
        QFETCH(int, step);
        QFETCH(QString, trigger);
        QFETCH(QSize, size);
        QFETCH(QString, page);
        QFETCH(int, stepAfter);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        // Size and step are set separately after the start, so a row can pair any size with any
        // step, including pairs that the buttons alone would not give.
        w.setWindowHeight(start.height());
        w.setWindowWidth(start.width());
        w.setSizeStep(step);
        press(w, trigger);
        QCOMPARE(QSize(w.windowWidth(), w.windowHeight()), size);
        QCOMPARE(ui<PageControl>(w, "PC_GERAL")->activePage()->objectName(), page);
        QCOMPARE(w.sizeStep(), stepAfter);
    }

    void enlargingThreeTimesFromTheStripMaximizes()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        // Shrinking leaves step 0, so the next two presses of BU_MAIS give the small and the large
        // size (steps 1 and 2), and only the third maximizes.
        ui<QToolButton>(w, "BU_MENOS")->click();
        QCOMPARE(QSize(w.windowWidth(), w.windowHeight()), QSize(250, 93));
        ui<QToolButton>(w, "BU_MAIS")->click();
        ui<QToolButton>(w, "BU_MAIS")->click();
        QVERIFY(!w.isMaximized());
        ui<QToolButton>(w, "BU_MAIS")->click();
        QVERIFY(w.isMaximized());
        ui<QToolButton>(w, "BU_MAIS")->click();
        QVERIFY(w.isMaximized());
        // Maximizing has no step of its own: the count stops at 2 however often the button is
        // pressed.
        QCOMPARE(w.sizeStep(), 2);
    }

    void shrinkingStoresThePlaceAndSizeBefore()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        w.setWindowLeft(120);
        w.setWindowTop(80);
        w.setWindowHeight(400);
        w.setWindowWidth(500);
        ui<QToolButton>(w, "BU_MENOS")->click();
        // The first index of fileCell picks the value: 0 is the top, 2 the width, 3 the height and
        // 4 the page. The size expected is 500 by 400, from before the click, so the store has to
        // happen ahead of the resize.
        QByteArray saved = f.readData(kSettings);
        QCOMPARE(fileCell(saved, 0, 0), QStringLiteral("80"));
        QCOMPARE(fileCell(saved, 2, 0), QStringLiteral("500"));
        QCOMPARE(fileCell(saved, 3, 0), QStringLiteral("400"));
        QCOMPARE(w.windowLeft(), 120);
        QCOMPARE(w.windowTop(), 80);
        QCOMPARE(w.sizeStep(), 0);
        // Closing while compact stores the strip.
        QVERIFY(w.close());
        // The file has to be read again, because `saved` still holds the bytes from before the
        // close.
        saved = f.readData(kSettings);
        QCOMPARE(fileCell(saved, 2, 0), QStringLiteral("250"));
        QCOMPARE(fileCell(saved, 3, 0), QStringLiteral("93"));
    }

    void theCalendarStaysDetachedUntilItsButton()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        w.setWindowHeight(400);
        w.setWindowWidth(500);
        // Taken while the page is still attached; the later comparisons show that a detached
        // calendar follows neither the shrinking nor the growing of the window.
        const QSize before = ui<MonthCalendar>(w, "CALEND")->size();
        ui<QToolButton>(w, "BU_MENOS")->click();
        QVERIFY(!ui<CalendarPage>(w, "TS_CALEND")->isAttached());
        QCOMPARE(ui<MonthCalendar>(w, "CALEND")->size(), before);
        // Two presses bring the window to the large size. Neither that nor a visit to the notes
        // may attach the calendar again; only BU_CALEND does.
        ui<QToolButton>(w, "BU_MAIS")->click();
        ui<QToolButton>(w, "BU_MAIS")->click();
        ui<QToolButton>(w, "BU_NOTAS")->click();
        QCOMPARE(ui<MonthCalendar>(w, "CALEND")->size(), before);
        ui<QToolButton>(w, "BU_CALEND")->click();
        QVERIFY(ui<CalendarPage>(w, "TS_CALEND")->isAttached());
        QCOMPARE(ui<MonthCalendar>(w, "CALEND")->size(), ui<CalendarPage>(w, "TS_CALEND")->size());
    }

    void saveAllOnTheCalendarPageWritesOnlyTheSettings()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        // With the file gone, finding it again proves that this click wrote it. The exact list of
        // files then also proves that the notes typed below were not written.
        QFile::remove(f.dataPath(kSettings));
        ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(QStringLiteral("not saved"));
        ui<QToolButton>(w, "BU_SALVA_B")->click();
        QCOMPARE(QDir(f.dataFolder()).entryList(QDir::Files), QStringList{kSettings});
    }

    void saveAllOnTheNotesPageSavesTheNotes()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        // The notes page must be the active one, since save all stores the notes only from there.
        // The text is set after the page is shown, because showing it can load the stored text
        // over the memo.
        ui<QToolButton>(w, "BU_NOTAS")->click();
        ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(QStringLiteral("a\nb"));
        ui<QToolButton>(w, "BU_SALVA_B")->click();
        // The memo's single line feed is written as CR LF, and no line end is added after the last
        // line.
        QCOMPARE(f.readData(kNotes), QByteArray("a\r\nb"));
        QCOMPARE(fileCell(f.readData(kSettings), 4, 0), QStringLiteral("NOTAS"));
    }

    void menuItems()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        QCOMPARE(withoutMnemonic(ui<QMenu>(w, "Arquivo1")->title()), QStringLiteral("Arquivo"));
        QStringList captions;
        // A separator would show up in this list as an empty caption and fail the comparison.
        for (QAction *action : ui<QMenu>(w, "Arquivo1")->actions())
            captions << withoutMnemonic(action->text());
        QCOMPARE(captions, (QStringList{QStringLiteral("Parâmetros"), QStringLiteral("Salvar Parâmetros"),
                                        QStringLiteral("Sistema")}));
        // Removed first, so that its existence after the trigger can only come from that trigger.
        QFile::remove(f.dataPath(kSettings));
        ui<QAction>(w, "M_PARAM")->trigger();
        QVERIFY(QFile::exists(f.dataPath(kSettings)));
        ui<QAction>(w, "QUORVAN1")->trigger();
        QCOMPARE(f.shell->opened.size(), 1);
        // What is handed to the shell must be a plain path, not an address with a scheme.
        QVERIFY(!f.shell->opened.constFirst().contains(QStringLiteral("://")));
        // Without this check a null handle on both sides would make the owner comparison below
        // pass.
        QVERIFY(w.windowHandle());
        QCOMPARE(f.shell->owners, QList<QWindow *>{w.windowHandle()});
        ui<QAction>(w, "Sair1")->trigger();
        QVERIFY(!w.isVisible());
    }

    void quitThatCannotSaveKeepsRunning()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        // Both are locked because either alone leaves a way to write on Unix: a writable folder
        // lets a read-only file be replaced by a rename, and a read-only folder still lets an
        // existing file be written in place. Being declared after the fixture, the locks are
        // destroyed before it.
        ReadOnly locked(f.dataFolder());
        ReadOnly lockedFile(f.dataPath(QStringLiteral("CALENDARIO_SISTEMA.TXT")));
        if (!locked.holds())
            QSKIP(locked.whyNot());
        ui<QAction>(w, "Sair1")->trigger();
        QVERIFY(w.isVisible());
        QCOMPARE(f.errors, QStringList{QStringLiteral("File access denied")});
    }

    void calendarOpensOnTodayWithTheStoredFont()
    {
        WindowFixture f;
        // The date and the settings file must be in place before start(). A fixed date also keeps
        // the test independent of the day it runs on.
        f.today = QDate(2027, 3, 9);
        f.writeData(kSettings, settingsFile({{0, 1, QStringLiteral("20")}}));
        TF_CALENDARIO &w = f.start();
        QCOMPARE(ui<MonthCalendar>(w, "CALEND")->date(), f.today);
        QCOMPARE(ui<MonthCalendar>(w, "CALEND")->today(), f.today);
        QCOMPARE(ui<MonthCalendar>(w, "CALEND")->fontSize(), 8);
    }

    void notesFileLoadsWithCrLfAndSavesExactly_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("saved");
        // Every kind of line break becomes one line feed in the memo and CR LF on saving, so
        // "one\ntwo\n" grows from 8 bytes to 10.
        QTest::newRow("LF only") << QByteArray("one\ntwo\n") << "one\ntwo\n" << QByteArray("one\r\ntwo\r\n");
        QTest::newRow("lone CR") << QByteArray("one\rtwo") << "one\ntwo" << QByteArray("one\r\ntwo");
        QTest::newRow("CR LF kept") << QByteArray("a\r\n\r\nb") << "a\n\nb" << QByteArray("a\r\n\r\nb");
        // In Windows-1252 the byte E1 is "á" and 80 is "€"; reading the file as Latin-1 would turn
        // the latter into a control character. The space after \xE1 also ends that escape.
        QTest::newRow("Windows-1252") << QByteArray("Ol\xE1 \x80") << "Olá €" << QByteArray("Ol\xE1 \x80");
        QTest::newRow("empty") << QByteArray() << "" << QByteArray();
    }
    void notesFileLoadsWithCrLfAndSavesExactly()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, shown);
        QFETCH(QByteArray, saved);
        WindowFixture f;
        f.answers.insert(QuestionId::BackupKept, QStringLiteral("OK")); // the file did not load whole
        f.writeData(kNotes, file);
        TF_CALENDARIO &w = f.start();
        ui<QToolButton>(w, "BU_NOTAS")->click();
        QCOMPARE(ui<QPlainTextEdit>(w, "E_NOTAS")->toPlainText(), shown);
        // Nothing was typed, yet the button must still write: the rows with LF or CR alone expect
        // changed bytes in the file.
        ui<QToolButton>(w, "BU_NOTAS_SALVA")->click();
        QCOMPARE(f.readData(kNotes), saved);
    }

    // Descartar shows what is stored: the file's text, or an empty pad before the
    // first save (the typing is never left on screen as if it were kept).
    void discardedNotesShowWhatIsStored_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::newRow("file") << true;
        QTest::newRow("no file") << false;
    }
    void discardedNotesShowWhatIsStored()
    {
        QFETCH(bool, withFile);
        WindowFixture f;
        if (withFile)
            f.writeData(kNotes, "stored");
        TF_CALENDARIO &w = f.start();
        ui<QToolButton>(w, "BU_NOTAS")->click();
        ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(QStringLiteral("typed"));
        // Leaving the page with unsaved typing raises the question whether to keep it; the fixture
        // discards by default, so coming back must show the stored state and not "typed".
        ui<QToolButton>(w, "BU_CALEND")->click();
        ui<QToolButton>(w, "BU_NOTAS")->click();
        QCOMPARE(ui<QPlainTextEdit>(w, "E_NOTAS")->toPlainText(),
                 withFile ? QStringLiteral("stored") : QString());
        QVERIFY(!ui<PageWidget>(w, "TS_NOTA")->isEdited());
    }

    void sameNotesKeepTheCaret()
    {
        WindowFixture f;
        f.writeData(kNotes, "first\r\nsecond");
        TF_CALENDARIO &w = f.start();
        ui<QToolButton>(w, "BU_NOTAS")->click();
        QTextCursor cursor = ui<QPlainTextEdit>(w, "E_NOTAS")->textCursor();
        // A line break counts as one position in the memo, so "first" and its break take 0 to 5
        // and position 8 lies after "se". Setting the text anew on return would send the caret
        // back to 0.
        cursor.setPosition(8);
        ui<QPlainTextEdit>(w, "E_NOTAS")->setTextCursor(cursor);
        ui<QToolButton>(w, "BU_CALEND")->click();
        ui<QToolButton>(w, "BU_NOTAS")->click();
        QCOMPARE(ui<QPlainTextEdit>(w, "E_NOTAS")->textCursor().position(), 8);
    }

    void notesInputKeys()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        ui<QToolButton>(w, "BU_NOTAS")->click();
        w.activateWindow();
        ui<QPlainTextEdit>(w, "E_NOTAS")->setFocus();
        QTest::keyClicks(ui<QPlainTextEdit>(w, "E_NOTAS"), QStringLiteral("ab"));
        // Return has to reach the memo as a line break rather than press some button of the
        // window.
        QTest::keyClick(ui<QPlainTextEdit>(w, "E_NOTAS"), Qt::Key_Return);
        QTest::keyClicks(ui<QPlainTextEdit>(w, "E_NOTAS"), QStringLiteral("c"));
        QCOMPARE(ui<QPlainTextEdit>(w, "E_NOTAS")->toPlainText(), QStringLiteral("ab\nc"));
        // Tab moves on to the next control, so it cannot put a tab character into the notes.
        QVERIFY(ui<QPlainTextEdit>(w, "E_NOTAS")->tabChangesFocus());
        QCOMPARE(ui<QPlainTextEdit>(w, "E_NOTAS")->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    }

    void notesSaveIntoAReadOnlyFileKeepsTheOldFile()
    {
        WindowFixture f;
        f.writeData(kNotes, "old");
        TF_CALENDARIO &w = f.start();
        ui<QToolButton>(w, "BU_NOTAS")->click();
        ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(QStringLiteral("new"));
        // Cleared so that the count of one below covers the failed save alone.
        f.errors.clear();
        ReadOnly locked(f.dataPath(kNotes));
        if (!locked.holds())
            QSKIP(locked.whyNot());
        ui<QToolButton>(w, "BU_NOTAS_SALVA")->click();
        QCOMPARE(f.readData(kNotes), QByteArray("old"));
        QCOMPARE(f.errors.size(), 1);
        // The message continues with the system's own reason after this prefix, so only the start
        // is compared; the check on the last character makes sure that reason ends without a full
        // stop.
        const QString expected =
            QStringLiteral("Cannot create file \"") + f.shownPath(kNotes) + QStringLiteral("\". ");
        QVERIFY2(f.errors.constFirst().startsWith(expected), qPrintable(f.errors.constFirst()));
        QVERIFY(!f.errors.constFirst().endsWith(QLatin1Char('.')));
        // The typing stays in the memo after the failure, so the user can still save it later.
        QCOMPARE(ui<QPlainTextEdit>(w, "E_NOTAS")->toPlainText(), QStringLiteral("new"));
    }

    void unreadableNotesKeepTheMemoAndSkipTheSettingsSave()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        f.writeData(kNotes, "secret");
        // Only the owner's write bit is left: the file exists but cannot be opened for reading. It
        // is made after start(), so the failure comes from opening the page.
        QFile::setPermissions(f.dataPath(kNotes), QFileDevice::WriteOwner);
        // The probe file lives only inside this if statement, so it is closed again before the
        // page tries to read.
        if (QFile unreadable(f.dataPath(kNotes)); unreadable.open(QIODevice::ReadOnly))
            QSKIP("this user reads every file here (root; on Windows no permission bit hides a file)");
        ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(QStringLiteral("kept"));
        // Deleted so that its absence at the end shows that the failed load also stopped the
        // settings save.
        QFile::remove(f.dataPath(kSettings));
        ui<QToolButton>(w, "BU_NOTAS")->click();
        QCOMPARE(ui<PageControl>(w, "PC_GERAL")->activePage(), ui<QWidget>(w, "TS_NOTA"));
        QCOMPARE(f.errors.size(), 1);
        QVERIFY(f.errors.constFirst().startsWith(QStringLiteral("Cannot open file \"")));
        QCOMPARE(ui<QPlainTextEdit>(w, "E_NOTAS")->toPlainText(), QStringLiteral("kept"));
        QVERIFY(!QFile::exists(f.dataPath(kSettings)));
    }

    // A folder, or anything else that is not a plain file, in the notes file's
    // place counts as no file: nothing is read and nothing blocks.
    void aFolderInTheNotesPlaceIsNoFile()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        // Creates a directory under the notes file's own name, once the window is already running.
        QDir().mkpath(f.dataPath(kNotes));
        ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(QStringLiteral("kept"));
        ui<QToolButton>(w, "BU_NOTAS")->click();
        QCOMPARE(f.errors, QStringList());
        QCOMPARE(ui<QPlainTextEdit>(w, "E_NOTAS")->toPlainText(), QStringLiteral("kept"));
        // The stored page is still the calendar although the notes button was clicked.
        QCOMPARE(fileCell(f.readData(kSettings), 4, 0), QStringLiteral("CALENDARIO"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_MAIN(TestToolbarAndNotes)
#include "test_toolbar_and_notes.moc"
