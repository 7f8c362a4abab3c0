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
