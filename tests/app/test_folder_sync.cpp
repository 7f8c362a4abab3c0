// Data files another program changes (a sync tool that renames a new file over the
// old one, an editor that writes in place) are followed: an unedited page shows
// them by itself, an edited one keeps its edits and says so once.
#include "pages/page_widget.h"
#include "tests/support/window_fixture.h"
#include "widgets/cp1252.h"
#include "widgets/string_grid.h"

#include <QPlainTextEdit>
#include <QSaveFile>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolButton>

using namespace calend;

namespace {

const QString kSites = QStringLiteral("CALENDARIO_SITES.TXT");
const QString kNotes = QStringLiteral("CALENDARIO_NOTAS.TXT");
// Generous: the change is told after a quarter of a second of quiet.
constexpr int kFollowWithinMs = 3000;

QByteArray sitesFile(const char *target)
{
    return QByteArray("2\r\n2\r\nT\xA6S\xA6\r\nBanco\xA6") + target + "\xA6\r\n";
}

// As sync tools write: a new file, renamed over the old one.
void replaceByRename(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    QVERIFY(file.commit());
}

QString target(TF_CALENDARIO &w)
{
    return fromCp1252(ui<StringGrid>(w, "GRID_SITES")->table().cell(1, 1));
}

} // namespace

class TestFolderSync : public QObject
{
    Q_OBJECT

private slots:
    void anUneditedPageShowsTheNewFile_data()
    {
        QTest::addColumn<bool>("byRename");
        QTest::newRow("renamed over") << true;
        QTest::newRow("written in place") << false;
    }
    void anUneditedPageShowsTheNewFile()
    {
        QFETCH(bool, byRename);
        WindowFixture f;
        f.writeData(kSites, sitesFile("old.example"));
        TF_CALENDARIO &w = f.start();
        ui<QToolButton>(w, "BU_SITE")->click();
        QCOMPARE(target(w), QStringLiteral("old.example"));
        if (byRename)
            replaceByRename(f.dataPath(kSites), sitesFile("new.example"));
        else
            f.writeData(kSites, sitesFile("new.example"));
        QTRY_COMPARE_WITH_TIMEOUT(target(w), QStringLiteral("new.example"), kFollowWithinMs);
        QVERIFY(!ui<PageWidget>(w, "TS_SITE")->isEdited());
        QCOMPARE(f.questions, QStringList());
    }

    void anEditedPageKeepsItsEditsAndSaysSoOnce()
    {
        WindowFixture f;
        f.writeData(kNotes, "stored");
        TF_CALENDARIO &w = f.start();
        ui<QToolButton>(w, "BU_NOTAS")->click();
        auto *notes = ui<QPlainTextEdit>(w, "E_NOTAS");
        notes->setPlainText(QStringLiteral("typed"));
        QSignalSpy told(ui<PageWidget>(w, "TS_NOTA"), &PageWidget::statusMessage);
        replaceByRename(f.dataPath(kNotes), "written elsewhere");
        QTRY_COMPARE_WITH_TIMEOUT(told.count(), 1, kFollowWithinMs);
        QVERIFY(ui<QStatusBar>(w, "StatusBar1")->currentMessage().contains(kNotes));
        // Another change of the folder, not of this file: nothing more is said.
        f.writeData(kSites, sitesFile("x"));
        QTest::qWait(600);
        QCOMPARE(told.count(), 1);
        QCOMPARE(notes->toPlainText(), QStringLiteral("typed"));
        QVERIFY(ui<PageWidget>(w, "TS_NOTA")->isEdited());
    }

    // Deleted, then written again (what sync tools and editors do), later than the
    // watch's quiet time: the page follows, and no save replaces the new file unasked.
    void aFileDeletedAndWrittenAgainIsFollowed_data()
    {
        QTest::addColumn<bool>("notes");     // the notes, or else the sites list
        QTest::addColumn<QString>("typed");  // "", "before" or "after" the deletion
        QTest::addColumn<bool>("byClosing"); // saved at close ("Salvar"), or else by the page's button
        for (const bool notes : {true, false}) {
            const char *page = notes ? "notes" : "sites";
            QTest::addRow("%s, unedited", page) << notes << QString() << false;
            QTest::addRow("%s, typed before", page) << notes << QStringLiteral("before") << false;
            QTest::addRow("%s, typed after", page) << notes << QStringLiteral("after") << false;
            QTest::addRow("%s, typed after, saved at close", page)
                << notes << QStringLiteral("after") << true;
        }
    }
    void aFileDeletedAndWrittenAgainIsFollowed()
    {
        QFETCH(bool, notes);
        QFETCH(QString, typed);
        QFETCH(bool, byClosing);
        const QString name = notes ? kNotes : kSites;
        const QByteArray made = notes ? QByteArray("written elsewhere") : sitesFile("new.example.org");
        WindowFixture f;
        f.writeData(name, notes ? QByteArray("stored") : sitesFile("old.example"));
        TF_CALENDARIO &w = f.start();
        ui<QToolButton>(w, notes ? "BU_NOTAS" : "BU_SITE")->click();
        auto *page = ui<PageWidget>(w, notes ? "TS_NOTA" : "TS_SITE");
        const auto shown = [&] {
            return notes ? ui<QPlainTextEdit>(w, "E_NOTAS")->toPlainText() : target(w);
        };
        const auto type = [&] {
            if (notes)
                ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(QStringLiteral("typed"));
            else
                ui<StringGrid>(w, "GRID_SITES")->table().setCell(1, 1, "typed");
            QVERIFY(page->isEdited());
        };
        QSignalSpy told(page, &PageWidget::statusMessage);
        if (typed == QLatin1String("before"))
            type();
        QVERIFY(QFile::remove(f.dataPath(name)));
        QTest::qWait(600); // the watch has told of the deletion alone
        if (typed == QLatin1String("after"))
            type();
        f.writeData(name, made);
        if (typed.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(
                shown(), notes ? QStringLiteral("written elsewhere") : QStringLiteral("new.example.org"),
                kFollowWithinMs);
            QVERIFY(!page->isEdited());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(told.count(), 1, kFollowWithinMs);
            QCOMPARE(shown(), QStringLiteral("typed"));
        }
        f.answers.insert(QuestionId::OverwriteOutsideChange, QStringLiteral("Cancelar"));
        if (byClosing) {
            f.answers.insert(QuestionId::SaveChanges, QStringLiteral("Salvar"));
            QVERIFY(!w.close()); // "Cancelar" to the question below keeps the window
        } else {
            ui<QToolButton>(w, notes ? "BU_NOTAS_SALVA" : "BU_SITE_SALVA")->click();
        }
        const QString question = QStringLiteral("O arquivo %1 foi alterado por outro programa").arg(name);
        QCOMPARE(f.questions.filter(question).size(), typed.isEmpty() ? 0 : 1);
        QVERIFY(f.readData(name).contains(notes ? "written elsewhere" : "new.example.org"));
    }

    // The program's own save changes the folder too, and is not taken for another's.
    void theProgramsOwnSaveIsNoOutsideChange()
    {
        WindowFixture f;
        f.writeData(kNotes, "stored");
        TF_CALENDARIO &w = f.start();
        ui<QToolButton>(w, "BU_NOTAS")->click();
        auto *notes = ui<QPlainTextEdit>(w, "E_NOTAS");
        notes->setPlainText(QStringLiteral("typed"));
        QSignalSpy told(ui<PageWidget>(w, "TS_NOTA"), &PageWidget::statusMessage);
        ui<QToolButton>(w, "BU_NOTAS_SALVA")->click();
        QTextCursor cursor = notes->textCursor();
        cursor.setPosition(2);
        notes->setTextCursor(cursor);
        QTest::qWait(600);
        QCOMPARE(told.count(), 0);
        QCOMPARE(notes->textCursor().position(), 2); // not reloaded
    }
};

QTEST_MAIN(TestFolderSync)
#include "test_folder_sync.moc"
