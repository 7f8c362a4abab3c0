// Typing survives a crash: a short quiet time after the last change a page's unsaved
// text is copied aside, the copy goes once the page is saved or its edits dropped,
// and a run that ended without settling them has the copy offered back at the next
// start. The data files are touched by none of it.
#include "pages/page_widget.h"
#include "tests/support/user_input.h"
#include "tests/support/window_fixture.h"
#include "widgets/grid_model.h"
#include "widgets/page_control.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QStatusBar>

using namespace calend;
using namespace std::chrono_literals;

namespace {

const QString kNotes = QStringLiteral("CALENDARIO_NOTAS.TXT");
const QString kSites = QStringLiteral("CALENDARIO_SITES.TXT");
const QByteArray kStoredSites("2\r\n2\r\nT\xA6S\xA6\r\nBanco\xA6old.example\xA6\r\n");

// The recovery copies the fixture's state folder holds: file name -> UTF-8 text.
QMap<QString, QByteArray> copies(const WindowFixture &f)
{
    QMap<QString, QByteArray> found;
    QDirIterator files(f.dir.filePath(QStringLiteral("state")), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QByteArray text = file.readAll();
        if (text.startsWith("#calendario base=")) // what the file held when the text was typed
            text.remove(0, text.indexOf('\n') + 1);
        found.insert(QFileInfo(file).fileName(), text);
    }
    return found;
}

enum class Target
{
    Notes,
    Sites
};

// Opens the page and edits it as a user does; returns what its copy then holds.
QByteArray edit(TF_CALENDARIO &w, Target page)
{
    if (page == Target::Notes) {
        press(ui<QToolButton>(w, "BU_NOTAS"));
        auto *pad = ui<QPlainTextEdit>(w, "E_NOTAS");
        pad->moveCursor(QTextCursor::End);
        typeText(pad, QStringLiteral(" typed"));
        pad->insertPlainText(QStringLiteral(" \u0416")); // a character the file cannot hold
        return QStringLiteral("stored typed \u0416").toUtf8();
    }
    press(ui<QToolButton>(w, "BU_SITE"));
    CellTableModel *model = ui<StringGrid>(w, "GRID_SITES")->cellModel();
    model->setData(model->index(1, 1), QStringLiteral("new.example"), Qt::EditRole);
    // The heading row as the page shows it.
    return fromCp1252("2\r\n2\r\nT\xEDtulo\xA6Sites\xA6\r\nBanco\xA6new.example\xA6\r\n").toUtf8();
}

// A run that did not end left a copy of the notes typed in it; returns the folder
// that holds it (empty when no copy was made).
QString notesCopyLeftBehind(WindowFixture &f)
{
    TF_CALENDARIO &w = f.start();
    edit(w, Target::Notes);
    const bool copied = QTest::qWaitFor([&f] { return copies(f).size() == 1; });
    QDirIterator files(f.dir.filePath(QStringLiteral("state")), QDir::Files, QDirIterator::Subdirectories);
    QString folder = copied && files.hasNext() ? QFileInfo(files.next()).path() : QString();
    f.window.reset();
    return folder;
}

QString pageFileOf(Target page)
{
    return page == Target::Notes ? kNotes : kSites;
}

} // namespace

Q_DECLARE_METATYPE(Target)

class TestUnsavedCopies : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        f_ = std::make_unique<WindowFixture>();
        f_->unsavedCopyAfter = 50ms;
        f_->writeData(kNotes, "stored");
        f_->writeData(kSites, kStoredSites);
    }

    void theCopyFollowsTheEditsAndGoesWhenTheyAreSettled_data()
    {
        QTest::addColumn<Target>("page");
        QTest::addColumn<QString>("settledBy");
        QTest::newRow("notes, saved") << Target::Notes << "save";
        QTest::newRow("notes, discarded on leaving") << Target::Notes << "leave";
        QTest::newRow("notes, typed back") << Target::Notes << "undo";
        QTest::newRow("sites, saved") << Target::Sites << "save";
        QTest::newRow("sites, discarded on closing") << Target::Sites << "close";
    }
    void theCopyFollowsTheEditsAndGoesWhenTheyAreSettled()
    {
        QFETCH(Target, page);
        QFETCH(QString, settledBy);
        WindowFixture &f = *f_;
        TF_CALENDARIO &w = f.start();
        const QByteArray stored = f.readData(pageFileOf(page));
        const QByteArray copy = edit(w, page);
        const QString name =
            page == Target::Notes ? QStringLiteral("NOTAS.txt") : QStringLiteral("SITES.txt");
        QTRY_COMPARE(copies(f).value(name), copy);
        QCOMPARE(copies(f).size(), 1);
        QCOMPARE(f.readData(pageFileOf(page)), stored);

        if (settledBy == QLatin1String("save")) {
            f.answers.insert(QuestionId::SaveUnstorable, QStringLiteral("Gravar"));
            press(ui<QToolButton>(w, page == Target::Notes ? "BU_NOTAS_SALVA" : "BU_SITE_SALVA"));
            QVERIFY(f.readData(pageFileOf(page)) != stored);
        } else if (settledBy == QLatin1String("leave")) {
            press(ui<QToolButton>(w, "BU_CALEND")); // Descartar
        } else if (settledBy == QLatin1String("undo")) {
            ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(QStringLiteral("stored"));
        } else {
            QVERIFY(w.close()); // Descartar
        }
        QTRY_COMPARE(copies(f), (QMap<QString, QByteArray>()));
        // A run that ended with its edits settled leaves nothing to offer.
        f.questions.clear();
        f.start();
        QCOMPARE(f.questions, QStringList());
    }

    // The window goes without its close, as a crash or a kill takes it: the next
    // start offers the copy. Only "Descartar", confirmed, deletes it; Escape (or the
    // close box) and "Manter para depois" keep it, and the next start offers it again.
    void aRunThatDidNotEndOffersItsCopyBack_data()
    {
        QTest::addColumn<Target>("page");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("question");
        const QString notes = QStringLiteral("Notas: há um texto de ");
        const QString later = QStringLiteral("Manter para depois");
        QTest::newRow("notes, recovered") << Target::Notes << "Recuperar"
                                          << "" << notes;
        QTest::newRow("notes, discarded") << Target::Notes << "Descartar"
                                          << "Apagar" << notes;
        QTest::newRow("notes, discard not confirmed") << Target::Notes << "Descartar" << later << notes;
        QTest::newRow("notes, discard escaped")
            << Target::Notes << "Descartar" << WindowFixture::kEscape << notes;
        QTest::newRow("notes, kept for later") << Target::Notes << later << "" << notes;
        QTest::newRow("notes, escaped") << Target::Notes << WindowFixture::kEscape << "" << notes;
        QTest::newRow("sites, recovered") << Target::Sites << "Recuperar"
                                          << ""
                                          << "Sites: há um texto de ";
        QTest::newRow("sites, escaped") << Target::Sites << WindowFixture::kEscape << ""
                                        << "Sites: há um texto de ";
    }
    void aRunThatDidNotEndOffersItsCopyBack()
    {
        QFETCH(Target, page);
        QFETCH(QString, answer);
        QFETCH(QString, confirmation);
        QFETCH(QString, question);
        WindowFixture &f = *f_;
        const QByteArray stored = f.readData(pageFileOf(page));
        QByteArray copy;
        {
            TF_CALENDARIO &w = f.start();
            copy = edit(w, page);
            QTRY_COMPARE(copies(f).size(), 1);
            f.window.reset();
        }
        const QString confirmQuestion = question.left(question.indexOf(QLatin1Char(':'))) +
                                        QStringLiteral(": apagar para sempre o texto de ");
        f.answers.insert(QuestionId::RecoverCopy, answer);
        if (!confirmation.isEmpty())
            f.answers.insert(QuestionId::DeleteCopy, confirmation);
        f.questions.clear();
        TF_CALENDARIO &again = f.start();
        QCOMPARE(f.questions.size(), confirmation.isEmpty() ? 1 : 2);
        QVERIFY2(f.questions.first().startsWith(question), qPrintable(f.questions.first()));
        QVERIFY(f.questions.first().endsWith(QStringLiteral(" que não foi gravado.\nRecuperar esse texto?")));
        if (!confirmation.isEmpty())
            QVERIFY2(f.questions.last().startsWith(confirmQuestion), qPrintable(f.questions.last()));
        QCOMPARE(f.readData(pageFileOf(page)), stored);

        auto *shown = ui<PageWidget>(again, page == Target::Notes ? "TS_NOTA" : "TS_SITE");
        if (answer == QLatin1String("Recuperar")) {
            QCOMPARE(ui<PageControl>(again, "PC_GERAL")->activePage(), shown);
            QVERIFY(shown->isEdited());
            QCOMPARE(shown->document()->unsavedText().toUtf8(), copy);
            // Kept as this run's copy until it is settled.
            QCOMPARE(copies(f).values(), QList<QByteArray>{copy});
            QVERIFY(again.close()); // Descartar
        } else {
            QVERIFY(!shown->isEdited());
        }
        QCOMPARE(f.readData(pageFileOf(page)), stored);
        if (answer == QLatin1String("Recuperar") || confirmation == QLatin1String("Apagar")) {
            QTRY_COMPARE(copies(f), (QMap<QString, QByteArray>()));
            return;
        }
        // Kept: a run that ends normally leaves it, and the next start offers it again.
        QCOMPARE(copies(f).values(), QList<QByteArray>{copy});
        QVERIFY(again.close());
        f.answers.insert(QuestionId::RecoverCopy, QStringLiteral("Recuperar"));
        f.questions.clear();
        TF_CALENDARIO &third = f.start();
        QCOMPARE(f.questions.size(), 1);
        QVERIFY2(f.questions.first().startsWith(question), qPrintable(f.questions.first()));
        shown = ui<PageWidget>(third, page == Target::Notes ? "TS_NOTA" : "TS_SITE");
        QVERIFY(shown->isEdited());
        QCOMPARE(shown->document()->unsavedText().toUtf8(), copy);
    }

    // Text typed over one version of the file and put back over another (a synced
    // folder brought the other computer's version meanwhile): the save asks before it
    // replaces that version, as for any change by another program, and a second crash
    // before the save does not make it forget.
    void recoveredTextOverAChangedFileAsksBeforeTheSave_data()
    {
        QTest::addColumn<bool>("changedMeanwhile");
        QTest::newRow("file changed meanwhile") << true;
        QTest::newRow("file as it was") << false;
    }
    void recoveredTextOverAChangedFileAsksBeforeTheSave()
    {
        QFETCH(bool, changedMeanwhile);
        WindowFixture &f = *f_;
        {
            TF_CALENDARIO &w = f.start();
            edit(w, Target::Notes);
            QTRY_COMPARE(copies(f).size(), 1);
            f.window.reset();
        }
        if (changedMeanwhile)
            f.writeData(kNotes, "other computer");
        const QByteArray onDisk = f.readData(kNotes);
        f.answers.insert(QuestionId::RecoverCopy, QStringLiteral("Recuperar"));
        f.answers.insert(QuestionId::OverwriteOutsideChange, QStringLiteral("Cancelar"));
        f.answers.insert(QuestionId::SaveUnstorable, QStringLiteral("Gravar"));
        for (int start = 1; start <= 2; ++start) {
            f.questions.clear();
            TF_CALENDARIO &w = f.start();
            press(ui<QToolButton>(w, "BU_NOTAS_SALVA"));
            const bool asked =
                !f.questions.filter(QStringLiteral("O arquivo CALENDARIO_NOTAS.TXT foi alterado")).isEmpty();
            QCOMPARE(asked, changedMeanwhile);
            if (!changedMeanwhile) {
                QCOMPARE(f.readData(kNotes), QByteArray("stored typed ?"));
                return;
            }
            QCOMPARE(f.readData(kNotes), onDisk);
            QVERIFY(ui<PageWidget>(w, "TS_NOTA")->isEdited());
            f.window.reset(); // killed again, the text not saved
        }
    }

    // A copy that names no page with a document (a page of another version, or one
    // without a file) can never be put back: the start removes it without a question,
    // and offers the others.
    void aCopyOfNoPageGoes()
    {
        WindowFixture &f = *f_;
        const QString folder = notesCopyLeftBehind(f);
        QVERIFY(!folder.isEmpty());
        for (const QString &name : {QStringLiteral("TS_PARAM.txt"), QStringLiteral("AGENDA.1.txt")}) {
            QFile orphan(folder + QLatin1Char('/') + name);
            QVERIFY(orphan.open(QIODevice::WriteOnly));
            orphan.write("typed elsewhere");
        }
        f.answers.insert(QuestionId::RecoverCopy, QStringLiteral("Manter para depois"));
        f.questions.clear();
        f.start();
        QCOMPARE(f.questions.size(), 1);
        QVERIFY(f.questions.first().startsWith(QStringLiteral("Notas: h")));
        QCOMPARE(copies(f).keys(), QStringList{QStringLiteral("NOTAS.1.txt")});
    }

    // Two pages' copies, and the user stays on the first one recovered: the second
    // waits for the next start, whatever the first page's copy does meanwhile.
    void aCopyNotOfferedNowWaitsForTheNextStart()
    {
        WindowFixture &f = *f_;
        const QString folder = notesCopyLeftBehind(f);
        QVERIFY(!folder.isEmpty());
        // The sites page's copy, newer, so offered after the notes', under the name
        // earlier versions gave it.
        QFile sites(folder + QStringLiteral("/TS_SITE.txt"));
        QVERIFY(sites.open(QIODevice::WriteOnly));
        sites.write(fromCp1252("2\r\n2\r\nT\xA6S\xA6\r\nBanco\xA6waiting.example\xA6\r\n").toUtf8());
        sites.close();
        QVERIFY(sites.open(QIODevice::ReadWrite));
        QVERIFY(
            sites.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        sites.close();

        f.answers.insert(QuestionId::RecoverCopy, QStringLiteral("Recuperar"));
        f.answers.insert(QuestionId::SaveChanges, QStringLiteral("Cancelar"));
        TF_CALENDARIO &second = f.start();
        QCOMPARE(ui<PageControl>(second, "PC_GERAL")->activePage(), ui<QWidget>(second, "TS_NOTA"));
        // Typing on goes to the notes' own copy; the sites' copy stays as it was.
        typeText(ui<QPlainTextEdit>(second, "E_NOTAS"), QStringLiteral("!"));
        QTRY_VERIFY(copies(f).value(QStringLiteral("NOTAS.txt")).startsWith("!stored typed"));
        QCOMPARE(copies(f).size(), 2);
        f.answers.insert(QuestionId::SaveChanges, QStringLiteral("Descartar"));
        QVERIFY(second.close());
        QTRY_COMPARE(copies(f).size(), 1);

        f.questions.clear();
        TF_CALENDARIO &third = f.start();
        QCOMPARE(f.questions.size(), 1);
        QVERIFY(f.questions.first().startsWith(QStringLiteral("Sites: h")));
        QCOMPARE(f.errors, QStringList());
        QCOMPARE(ui<PageControl>(third, "PC_GERAL")->activePage(), ui<QWidget>(third, "TS_SITE"));
        QCOMPARE(fromCp1252(ui<StringGrid>(third, "GRID_SITES")->table().cell(1, 1)),
                 QStringLiteral("waiting.example"));
        QCOMPARE(f.readData(kSites), kStoredSites);
    }

    // A state folder that takes no copy: the user is told, and the page and its
    // file are as they were.
    void aCopyThatCannotBeWrittenIsTold()
    {
        WindowFixture &f = *f_;
        QVERIFY(QDir(f.dir.path()).mkpath(QStringLiteral("state")));
        QFile blocker(f.dir.filePath(QStringLiteral("state/calendario")));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder would go
        blocker.close();
        TF_CALENDARIO &w = f.start();
        edit(w, Target::Notes);
        QTRY_VERIFY(
            ui<QStatusBar>(w, "StatusBar1")
                ->currentMessage()
                .startsWith(QStringLiteral("Não foi possível guardar a cópia do texto ainda não gravado")));
        QVERIFY(ui<PageWidget>(w, "TS_NOTA")->isEdited());
        QCOMPARE(f.readData(kNotes), QByteArray("stored"));
    }

private:
    std::unique_ptr<WindowFixture> f_;
};

QTEST_MAIN(TestUnsavedCopies)
#include "test_unsaved_copies.moc"
