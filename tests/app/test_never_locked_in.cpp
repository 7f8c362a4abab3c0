// The user is never locked in and never loses typing without a word: a window
// whose settings cannot be written can still be closed, edited pages ask before
// their edits are dropped, and the end of the desktop session saves them.
#include "pages/page_widget.h"
#include "tests/support/read_only.h"
#include "tests/support/user_input.h"
#include "tests/support/window_fixture.h"
#include "widgets/page_control.h"

#include <QAction>

using namespace calend;

namespace {

const QString kSettings = QStringLiteral("CALENDARIO_SISTEMA.TXT");
const QString kNotes = QStringLiteral("CALENDARIO_NOTAS.TXT");
const QString kSites = QStringLiteral("CALENDARIO_SITES.TXT");
const QString kCloseAnyway = QStringLiteral("Fechar sem salvar as configurações?");

// A folder in the settings file's place: every settings save fails, also for root.
void blockTheSettingsFile(WindowFixture &f)
{
    QFile::remove(f.dataPath(kSettings));
    QVERIFY(QDir().mkpath(f.dataPath(kSettings)));
}

} // namespace

class TestNeverLockedIn : public QObject
{
    Q_OBJECT

private slots:
    void aSecondRefusedCloseOffersAWayOut_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("closed");
        QTest::newRow("close without the settings") << "Sim" << true;
        QTest::newRow("stay") << "Não" << false;
    }
    void aSecondRefusedCloseOffersAWayOut()
    {
        QFETCH(QString, answer);
        QFETCH(bool, closed);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        blockTheSettingsFile(f);
        f.errors.clear();
        QVERIFY(!w.close()); // the first refusal is as it always was
        QCOMPARE(f.errors, QStringList{QStringLiteral("File access denied")});
        QCOMPARE(f.questions, QStringList());
        f.answers.insert(QuestionId::CloseWithoutSettings, answer);
        QCOMPARE(w.close(), closed);
        QCOMPARE(f.questions, QStringList{kCloseAnyway});
        QCOMPARE(f.errors.size(), 2);
    }

    void aDifferentCauseIsAFirstRefusalAgain()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        blockTheSettingsFile(f);
        QVERIFY(!w.close());
        QVERIFY(QDir().rmdir(f.dataPath(kSettings)));
        QVERIFY(w.close()); // it could be written again: closes at once
        QCOMPARE(f.questions, QStringList());
    }

    void pageSwitchesShowASettingsErrorOncePerCause()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        blockTheSettingsFile(f);
        f.errors.clear();
        for (const char *button : {"BU_NOTAS", "BU_SITE", "BU_CALEND", "BU_EXEC"})
            press(ui<QToolButton>(w, button));
        QCOMPARE(f.errors, QStringList{QStringLiteral("File access denied")});
        QVERIFY(QDir().rmdir(f.dataPath(kSettings)));
        press(ui<QToolButton>(w, "BU_NOTAS")); // saved: the next failure is news again
        blockTheSettingsFile(f);
        press(ui<QToolButton>(w, "BU_CALEND"));
        QCOMPARE(f.errors.size(), 2);
    }

    void leavingAnEditedPageAsks_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QByteArray>("fileAfter");
        QTest::addColumn<QString>("shownAgain");
        QTest::newRow("save") << "Salvar" << QByteArray("typed") << "typed";
        QTest::newRow("discard") << "Descartar" << QByteArray("stored") << "stored";
    }
    void leavingAnEditedPageAsks()
    {
        QFETCH(QString, answer);
        QFETCH(QByteArray, fileAfter);
        QFETCH(QString, shownAgain);
        WindowFixture f;
        f.writeData(kNotes, "stored");
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_NOTAS"));
        ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(QStringLiteral("typed"));
        f.answers.insert(QuestionId::SaveChanges, answer);
        press(ui<QToolButton>(w, "BU_CALEND"));
        QCOMPARE(f.questions, QStringList{TF_CALENDARIO::kSaveChangesQuestion});
        QCOMPARE(f.readData(kNotes), fileAfter);
        press(ui<QToolButton>(w, "BU_NOTAS"));
        QCOMPARE(ui<QPlainTextEdit>(w, "E_NOTAS")->toPlainText(), shownAgain);
    }

    void anEditUndoneOrSavedIsNoEdit()
    {
        WindowFixture f;
        f.writeData(kSites, tableFile(2, {{QStringLiteral("Título"), QStringLiteral("Sites")},
                                          {QStringLiteral("A"), QStringLiteral("a.txt")}}));
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_SITE"));
        auto *grid = ui<StringGrid>(w, "GRID_SITES");
        grid->table().setCell(1, 1, "b.txt");
        grid->table().setCell(1, 1, "a.txt");
        press(ui<QToolButton>(w, "BU_CALEND"));
        press(ui<QToolButton>(w, "BU_SITE"));
        grid->table().setCell(1, 1, "c.txt");
        press(ui<QToolButton>(w, "BU_SALVA_B"));
        press(ui<QToolButton>(w, "BU_CALEND"));
        QCOMPARE(f.questions, QStringList());
        QCOMPARE(fileCell(f.readData(kSites), 1, 1), QStringLiteral("c.txt"));
    }

    void typingIntoANewListIsAnEdit()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_EXEC"));
        press(ui<QToolButton>(w, "BU_CALEND")); // nothing typed: nothing to ask
        press(ui<QToolButton>(w, "BU_EXEC"));
        typeIntoCell(ui<StringGrid>(w, "GRID_EXEC"), 0, 1, QStringLiteral("Contas"));
        press(ui<QToolButton>(w, "BU_CALEND"));
        QCOMPARE(f.questions, QStringList{TF_CALENDARIO::kSaveChangesQuestion});
    }

    void closingWithAnEditedPageAsks_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QByteArray>("fileAfter");
        QTest::newRow("save") << "Salvar" << true << QByteArray("typed");
        QTest::newRow("discard") << "Descartar" << true << QByteArray("stored");
        QTest::newRow("cancel") << "Cancelar" << false << QByteArray("stored");
    }
    void closingWithAnEditedPageAsks()
    {
        QFETCH(QString, answer);
        QFETCH(bool, closed);
        QFETCH(QByteArray, fileAfter);
        WindowFixture f;
        f.writeData(kNotes, "stored");
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_NOTAS"));
        ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(QStringLiteral("typed"));
        f.answers.insert(QuestionId::SaveChanges, answer);
        const QByteArray settingsBefore = f.readData(kSettings);
        QCOMPARE(w.close(), closed);
        QCOMPARE(f.questions, QStringList{TF_CALENDARIO::kSaveChangesQuestion});
        QCOMPARE(f.readData(kNotes), fileAfter);
        // The settings are written only by a close that goes through.
        QCOMPARE(fileCell(f.readData(kSettings), 4, 0),
                 closed ? QStringLiteral("NOTAS") : fileCell(settingsBefore, 4, 0));
    }

    // Cancelar on leaving an edited page: the page, its typing and the window's
    // size stay as they were (a compact window is not brought back to size first).
    void cancellingALeaveChangesNothing()
    {
        WindowFixture f;
        f.writeData(kNotes, "stored");
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_NOTAS"));
        ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(QStringLiteral("typed"));
        press(ui<QToolButton>(w, "BU_MENOS"));
        const QSize compact(w.windowWidth(), w.windowHeight());
        f.answers.insert(QuestionId::SaveChanges, QStringLiteral("Cancelar"));
        press(ui<QToolButton>(w, "BU_SITE"));
        QCOMPARE(f.questions, QStringList{TF_CALENDARIO::kSaveChangesQuestion});
        QCOMPARE(ui<PageControl>(w, "PC_GERAL")->activePage(), ui<QWidget>(w, "TS_NOTA"));
        QCOMPARE(QSize(w.windowWidth(), w.windowHeight()), compact);
        QCOMPARE(w.sizeStep(), 0);
        QCOMPARE(ui<QPlainTextEdit>(w, "E_NOTAS")->toPlainText(), QStringLiteral("typed"));
        QVERIFY(ui<PageWidget>(w, "TS_NOTA")->isEdited());
        QCOMPARE(f.readData(kNotes), QByteArray("stored"));
    }

    // Salvar on leaving, when another program changed the file: "Recarregar do disco"
    // shows the file's new text and stays, so the user sees it.
    void reloadingInsteadOfSavingStaysOnThePage()
    {
        WindowFixture f;
        f.writeData(kNotes, "stored");
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_NOTAS"));
        ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(QStringLiteral("typed"));
        f.writeData(kNotes, "written elsewhere");
        f.answers.insert(QuestionId::SaveChanges, QStringLiteral("Salvar"));
        f.answers.insert(QuestionId::OverwriteOutsideChange, QStringLiteral("Recarregar do disco"));
        press(ui<QToolButton>(w, "BU_CALEND"));
        QCOMPARE(ui<PageControl>(w, "PC_GERAL")->activePage(), ui<QWidget>(w, "TS_NOTA"));
        QCOMPARE(ui<QPlainTextEdit>(w, "E_NOTAS")->toPlainText(), QStringLiteral("written elsewhere"));
        QCOMPARE(f.readData(kNotes), QByteArray("written elsewhere"));
    }

    // What the screen shows is what is kept: after a save with characters the code
    // page cannot hold, the pad shows the "?" the file holds.
    void theNotesShowWhatTheSaveStored()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_NOTAS"));
        ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(QStringLiteral("a\u0416b"));
        f.answers.insert(QuestionId::SaveUnstorable, QStringLiteral("Gravar"));
        press(ui<QToolButton>(w, "BU_NOTAS_SALVA"));
        QCOMPARE(f.readData(kNotes), QByteArray("a?b"));
        QCOMPARE(ui<QPlainTextEdit>(w, "E_NOTAS")->toPlainText(), QStringLiteral("a?b"));
        QVERIFY(!ui<PageWidget>(w, "TS_NOTA")->isEdited());
    }

    // Notes typed before the first save and then discarded are gone from the screen
    // too, so quitting asks nothing and loses nothing the user kept.
    void discardedFirstNotesLeaveNothingUnkept()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_NOTAS"));
        ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(QStringLiteral("typed"));
        press(ui<QToolButton>(w, "BU_CALEND"));
        press(ui<QToolButton>(w, "BU_NOTAS"));
        QCOMPARE(ui<QPlainTextEdit>(w, "E_NOTAS")->toPlainText(), QString());
        f.questions.clear();
        QVERIFY(w.close());
        QCOMPARE(f.questions, QStringList());
    }

    // A session manager that lets nobody answer: edits are saved as they are; the
    // close that ends the program writes no settings and asks nothing.
    void theEndOfTheSessionSavesEditsAndNotTheSettings()
    {
        WindowFixture f;
        f.writeData(kNotes, "stored");
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_NOTAS"));
        ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(QStringLiteral("typed"));
        blockTheSettingsFile(f);
        f.errors.clear();
        QVERIFY(w.commitSession(false));
        QCOMPARE(f.readData(kNotes), QByteArray("typed"));
        ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(QStringLiteral("typed later"));
        w.closeForSessionEnd(); // no settings save, no box, no refusal
        QVERIFY(!w.isVisible());
        QCOMPARE(f.readData(kNotes), QByteArray("typed later"));
        QCOMPARE(f.errors, QStringList());
        QCOMPARE(f.questions, QStringList());
    }

    // An unattended save changes nothing the user did not choose: a page that cannot
    // be saved as it stands leaves its file alone, and its text is offered back at
    // the next start.
    void theEndOfTheSessionKeepsWhatItCannotSaveForTheNextStart_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("changedElsewhere");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("shownAfter");
        const QString cyrillic = QStringLiteral("digitado \u0416");
        QTest::newRow("changed elsewhere, recovered") << "typed" << true << "Recuperar"
                                                      << "typed";
        QTest::newRow("characters the file cannot hold, recovered")
            << cyrillic << false << "Recuperar" << cyrillic;
        QTest::newRow("changed elsewhere, discarded") << "typed" << true << "Descartar"
                                                      << "written elsewhere";
    }
    void theEndOfTheSessionKeepsWhatItCannotSaveForTheNextStart()
    {
        QFETCH(QString, typed);
        QFETCH(bool, changedElsewhere);
        QFETCH(QString, answer);
        QFETCH(QString, shownAfter);
        WindowFixture f;
        f.writeData(kNotes, "stored");
        {
            TF_CALENDARIO &w = f.start();
            press(ui<QToolButton>(w, "BU_NOTAS"));
            ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(typed);
            if (changedElsewhere)
                f.writeData(kNotes, "written elsewhere");
            QVERIFY(w.commitSession(false));
            w.closeForSessionEnd();
        }
        const QByteArray onDisk = changedElsewhere ? QByteArray("written elsewhere") : QByteArray("stored");
        QCOMPARE(f.readData(kNotes), onDisk);
        QVERIFY(!QFile::exists(f.dataPath(kNotes + QStringLiteral(".bak"))));

        f.questions.clear();
        f.answers.insert(QuestionId::RecoverCopy, answer);
        f.answers.insert(QuestionId::DeleteCopy, QStringLiteral("Apagar")); // Descartar, confirmed
        TF_CALENDARIO &again = f.start();
        const bool recovered = answer == QLatin1String("Recuperar");
        QCOMPARE(f.questions.size(), recovered ? 1 : 2);
        QVERIFY(f.questions.first().startsWith(QStringLiteral("Notas: há um texto de ")));
        QCOMPARE(ui<PageControl>(again, "PC_GERAL")->activePage(),
                 ui<QWidget>(again, recovered ? "TS_NOTA" : "TS_CALEND"));
        if (recovered) {
            QCOMPARE(ui<QPlainTextEdit>(again, "E_NOTAS")->toPlainText(), shownAfter);
            QVERIFY(ui<PageWidget>(again, "TS_NOTA")->isEdited());
        }
        QCOMPARE(f.readData(kNotes), onDisk);
        // Offered once: the copy is gone either way once the recovered text is settled.
        QVERIFY(again.close()); // Descartar
        f.questions.clear();
        f.start();
        QCOMPARE(f.questions, QStringList());
    }

    // Where the session manager lets the program ask, it asks as a close does;
    // Cancelar keeps the session (and the typing) going.
    void theEndOfTheSessionAsksWhenItMay_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("sessionEnds");
        QTest::addColumn<QByteArray>("fileAfter");
        QTest::newRow("save") << QStringLiteral("Salvar") << true << QByteArray("typed");
        QTest::newRow("discard") << QStringLiteral("Descartar") << true << QByteArray("stored");
        QTest::newRow("cancel") << QStringLiteral("Cancelar") << false << QByteArray("stored");
    }
    void theEndOfTheSessionAsksWhenItMay()
    {
        QFETCH(QString, answer);
        QFETCH(bool, sessionEnds);
        QFETCH(QByteArray, fileAfter);
        WindowFixture f;
        f.writeData(kNotes, "stored");
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_NOTAS"));
        ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(QStringLiteral("typed"));
        f.answers.insert(QuestionId::SaveChanges, answer);
        QCOMPARE(w.commitSession(true), sessionEnds);
        QCOMPARE(f.questions, QStringList{TF_CALENDARIO::kSaveChangesQuestion});
        QCOMPARE(f.readData(kNotes), fileAfter);
    }

    // Only the session manager's commit makes a quit the end of the session: a quit
    // from anywhere else asks about the edits, as a close does.
    void aQuitWithoutTheSessionEndingAsks_data()
    {
        QTest::addColumn<bool>("committed");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QByteArray>("fileAfter");
        QTest::newRow("a plain quit") << false << QStringList{TF_CALENDARIO::kSaveChangesQuestion}
                                      << QByteArray("stored");
        QTest::newRow("after the session's commit") << true << QStringList{} << QByteArray("typed");
    }
    void aQuitWithoutTheSessionEndingAsks()
    {
        QFETCH(bool, committed);
        QFETCH(QStringList, asked);
        QFETCH(QByteArray, fileAfter);
        WindowFixture f;
        f.writeData(kNotes, "stored");
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_NOTAS"));
        if (committed)
            QVERIFY(w.commitSession(false));
        ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(QStringLiteral("typed"));
        f.answers.insert(QuestionId::SaveChanges, QStringLiteral("Cancelar"));
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
        QCOMPARE(f.questions, asked);
        QCOMPARE(f.readData(kNotes), fileAfter);
    }

    // A logout another program cancels leaves nothing behind: the next close asks
    // about new typing and writes the settings, as any close does.
    void aSessionThatGoesOnClosesAsUsual()
    {
        WindowFixture f;
        f.writeData(kNotes, "stored");
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, "BU_NOTAS"));
        QVERIFY(w.commitSession(false));
        ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(QStringLiteral("typed after"));
        f.answers.insert(QuestionId::SaveChanges, QStringLiteral("Salvar"));
        QVERIFY(w.close());
        QCOMPARE(f.questions, QStringList{TF_CALENDARIO::kSaveChangesQuestion});
        QCOMPARE(f.readData(kNotes), QByteArray("typed after"));
        QCOMPARE(fileCell(f.readData(kSettings), 4, 0), QStringLiteral("NOTAS"));
    }
};

QTEST_MAIN(TestNeverLockedIn)
#include "test_never_locked_in.moc"
