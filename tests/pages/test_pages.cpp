// Each page class on its own, over a temporary data folder: what the window asks
// of every page, how a page keeps its stored copy, and the parameters save.
#include "pages/annotations_page.h"
#include "pages/calendar_page.h"
#include "pages/link_list_page.h"
#include "pages/notes_page.h"
#include "pages/parameters_page.h"
#include "pages/system_page.h"
#include "storage/data_folder.h"
#include "storage/errors.h"
#include "storage/table_file.h"
#include "tests/support/scripted_questions.h"
#include "tests/support/fake_autostart.h"
#include "tests/support/platform.h"
#include "widgets/cp1252.h"
#include "widgets/string_grid.h"

#include <memory>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace calend;

namespace {

const QByteArray S("\xA6");

// A data folder of its own, and the answers a page gets to its questions.
class PageFixture : public ScriptedQuestions
{
public:
    PageFixture()
    {
        folder.setExecutableFolder(QFile::encodeName(dir.path()).toStdString());
        folder.create();
    }

    QString path(Page file) const { return QString::fromStdU16String(folder.path(file).u16string()); }
    void write(Page file, const QByteArray &bytes) const
    {
        QFile out(path(file));
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    QByteArray read(const QString &file) const
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    QByteArray read(Page file) const { return read(path(file)); }

    template <typename Page> Page &adopt(Page *page)
    {
        page->setAsk(asker());
        owned.emplace_back(page);
        return *page;
    }

    QTemporaryDir dir;
    DataFolder folder;
    std::vector<std::unique_ptr<QWidget>> owned;
};

// A list or the annotations, loaded from a file of the entries "a" to "c" (the list's
// first "c" when `entries` is 1), with what their buttons and keys do.
struct RowPage
{
    PageWidget *page;
    StringGrid *grid;
    std::function<void()> add, up, down, remove, undo, redo;
    std::function<int()> current;

    std::string contents() const { return formatTable(grid->table()); }
};

template <typename Page> RowPage rowPage(Page &page, const char *grid)
{
    return {&page,
            page.template findChild<StringGrid *>(QLatin1String(grid)),
            [&page] { page.addRow(); },
            [&page] { page.moveUp(); },
            [&page] { page.moveDown(); },
            [&page] { page.deleteRow(); },
            [&page] { page.undo(); },
            [&page] { page.redo(); },
            [&page] {
                return static_cast<int>(page.currentRow());
            }};
}

RowPage loadedRowPage(PageFixture &f, const QString &kind, int entries)
{
    QByteArray rows;
    const QList<QByteArray> texts{"a", "b", "c"};
    for (const QByteArray &text : texts.mid(0, entries))
        rows += text + S + "www." + text + S + "\r\n";
    const bool sites = kind == QStringLiteral("sites");
    const int count = entries + (sites ? 1 : 0);
    // The headings the list writes itself, so the file is what the list shows.
    const QByteArray heading = sites ? QByteArray("T\xEDtulo" + S + "Sites" + S + "\r\n") : QByteArray();
    f.write(sites ? Page::Sites : Page::Annotations,
            "2\r\n" + QByteArray::number(count) + "\r\n" + heading + rows);
    RowPage page;
    if (sites) {
        auto &list = f.adopt(new LinkListPage(LinkListPage::Kind::Sites, f.folder, nullptr));
        list.finishCreation();
        page = rowPage(list, "GRID_SITES");
    } else {
        page = rowPage(f.adopt(new AnnotationsPage(f.folder)), "GRID_ANOTA");
    }
    page.page->showAction();
    return page;
}

} // namespace

class TestPages : public QObject
{
    Q_OBJECT

private slots:
    // The questions the window asks every page, the same way.
    void everyPageAnswersTheSameQuestions()
    {
        PageFixture f;
        CellTable settings(6, 6, 0);
        const std::vector<std::pair<PageWidget *, bool>> pages = {
            {&f.adopt(new CalendarPage({})), false},
            {&f.adopt(new NotesPage(f.folder)), true},
            {&f.adopt(new LinkListPage(LinkListPage::Kind::Sites, f.folder, nullptr)), true},
            {&f.adopt(new LinkListPage(LinkListPage::Kind::Exec, f.folder, nullptr)), true},
            {&f.adopt(new AnnotationsPage(f.folder)), true},
            {&f.adopt(new ParametersPage(std::make_shared<FakeAutostart>())), true},
            {&f.adopt(new SystemPage(settings, f.folder)), false},
        };
        for (const auto &[page, ownSave] : pages) {
            QCOMPARE(page->hasOwnSave(), ownSave);
            QVERIFY2(!page->isEdited(), qPrintable(page->objectName()));
        }
    }

    // What a list shows is what it stores, and the first save after a load that
    // could not take the whole file keeps the file's old bytes.
    void aListKeepsWhatItCouldNotShow_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("keptAsBackup");
        QTest::newRow("whole") << QByteArray("2\r\n2\r\nT" + S + "S" + S + "\r\na" + S + "b" + S + "\r\n")
                               << false;
        QTest::newRow("one short row past the row count")
            << QByteArray("2\r\n2\r\nT" + S + "S" + S + "\r\na" + S + "b" + S + "\r\nc" + S + "\r\n") << true;
        QTest::newRow("cut in the middle of a row")
            << QByteArray("2\r\n3\r\nT" + S + "S" + S + "\r\na" + S + "b" + S + "\r\nc" + S + "dd") << true;
    }
    void aListKeepsWhatItCouldNotShow()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, keptAsBackup);
        PageFixture f;
        f.write(Page::Sites, file);
        auto &sites = f.adopt(new LinkListPage(LinkListPage::Kind::Sites, f.folder, nullptr));
        QSignalSpy status(&sites, &PageWidget::statusMessage);
        sites.showAction();
        QVERIFY(!sites.isEdited());
        f.answers.insert(QuestionId::BackupKept, QStringLiteral("OK"));
        sites.save();
        const QString backup = f.path(Page::Sites) + QStringLiteral(".bak");
        QCOMPARE(QFile::exists(backup), keptAsBackup);
        QCOMPARE(f.asked.contains(QuestionId::BackupKept), keptAsBackup);
        if (keptAsBackup) {
            QCOMPARE(f.read(backup), file);
            QCOMPARE(status.count(), 1);
        }
    }

    // The notes' errors name the file with its real characters, whatever the code page holds.
    void theNotesNameTheFileTheyCannotWrite()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("Программа"));
        QVERIFY(QDir().mkpath(program));
        QFile blocker(program + QStringLiteral("/CALEND")); // a file where the data folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        DataFolder folder;
        folder.setExecutableFolder(QFile::encodeName(program).toStdString());
        NotesPage notes(folder);
        try {
            notes.save();
            QFAIL("the save went through");
        } catch (const Error &error) {
            const QString file = QString::fromStdU16String(folder.path(Page::Notes).u16string());
            // A file in a folder's place: ENOTDIR here; Windows says "path not found", Wine
            // "invalid name", and the message carries what the system said.
            const int systemError = onWindows() ? error.systemError() : ENOTDIR;
            QCOMPARE(errorMessage(error),
                     QStringLiteral("Cannot create file \"%1\". %2")
                         .arg(file, QString::fromLocal8Bit(systemErrorDescription(systemError))));
        }
    }

    // Without a file the typed notes stay on screen, and stay unsaved until saved.
    void notesTypedBeforeTheFirstSaveStayEdited()
    {
        PageFixture f;
        auto &notes = f.adopt(new NotesPage(f.folder));
        notes.findChild<QPlainTextEdit *>(QStringLiteral("E_NOTAS"))->setPlainText(QStringLiteral("typed"));
        notes.showAction();
        QVERIFY(notes.isEdited());
        notes.save();
        QVERIFY(!notes.isEdited());
        QCOMPARE(f.read(Page::Notes), QByteArray("typed"));
    }

    // A one-column annotations file shows with its text column: the memo shows the
    // current row's text (none), and what is typed there is the row's text.
    void aOneColumnAnnotationsFileGetsItsTextColumn()
    {
        PageFixture f;
        auto &annotations = f.adopt(new AnnotationsPage(f.folder));
        annotations.showAction();
        auto *memo = annotations.findChild<QPlainTextEdit *>(QStringLiteral("M_ANOTA"));
        memo->setPlainText(QStringLiteral("x¦y"));
        f.write(Page::Annotations, "1\r\n2\r\nA" + S + "\r\nB" + S + "\r\n");
        QCOMPARE(failureOf([&] { annotations.showAction(); }).value_or(QString()), QString());
        QCOMPARE(memo->toPlainText(), QString());
        QVERIFY(!annotations.isEdited());
        memo->setPlainText(QStringLiteral("texto"));
        annotations.save();
        QCOMPARE(f.read(Page::Annotations), "2\r\n2\r\nA" + S + "texto" + S + "\r\nB" + S + S + "\r\n");
    }

    // The parameters save runs its steps in order; a settings save that fails ends it
    // before the calendar page and the text font.
    void theParametersSaveStopsWhereTheSettingsFail_data()
    {
        QTest::addColumn<bool>("settingsFail");
        QTest::newRow("settings saved") << false;
        QTest::newRow("settings refused") << true;
    }
    void theParametersSaveStopsWhereTheSettingsFail()
    {
        QFETCH(bool, settingsFail);
        PageFixture f;
        auto autostart = std::make_shared<FakeAutostart>();
        auto &parameters = f.adopt(new ParametersPage(autostart));
        parameters.setTextFontFields("30", "Tahoma");
        parameters.findChild<QCheckBox *>(QStringLiteral("CB_AUTORUN"))->setChecked(true);
        QStringList steps;
        parameters.setSettingsSave([&] {
            // The start entry is written before the settings, whatever becomes of them.
            QVERIFY(autostart->entry);
            SettingsSnapshot snapshot;
            parameters.fillSettings(snapshot);
            steps << QStringLiteral("settings %1").arg(QString::fromStdString(snapshot.textFontSize));
            if (settingsFail)
                throw Error(kFileAccessDenied, FileStage::Create);
        });
        connect(&parameters, &ParametersPage::calendarRequested, this,
                [&] { steps << QStringLiteral("calendar"); });
        connect(&parameters, &ParametersPage::textFontChosen, this, [&](int points, const QString &family) {
            steps << QStringLiteral("font %1 %2").arg(points).arg(family);
        });
        QVERIFY(failureOf([&] { parameters.save(); }).has_value() == settingsFail);
        // The size is stored as typed, then corrected when applied.
        const QStringList expected =
            settingsFail ? QStringList{QStringLiteral("settings 30")}
                         : QStringList{QStringLiteral("settings 30"), QStringLiteral("calendar"),
                                       QStringLiteral("font 12 Tahoma")};
        QCOMPARE(steps, expected);
        QVERIFY(autostart->entry);
    }

    // Each edit of a list or the annotations goes back to what was loaded with one
    // undo, which counts as no edit, and comes again with one redo.
    void anEditUndoneIsNoEdit_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("edit");
        for (const QString &kind : {QStringLiteral("sites"), QStringLiteral("annotations")}) {
            for (const char *edit : {"type", "add", "delete", "move up", "move down"})
                QTest::addRow("%s, %s", qPrintable(kind), edit) << kind << 3 << QString::fromLatin1(edit);
            QTest::addRow("%s, delete the only entry", qPrintable(kind)) << kind << 1 << "delete";
        }
        QTest::newRow("annotations, type into the text") << "annotations" << 3 << "memo";
    }
    void anEditUndoneIsNoEdit()
    {
        QFETCH(QString, kind);
        QFETCH(int, entries);
        QFETCH(QString, edit);
        PageFixture f;
        RowPage p = loadedRowPage(f, kind, entries);
        const int row = p.grid->table().rowCount() - 2 + (entries == 1 ? 1 : 0);
        p.grid->table().selectCell(0, row);
        const std::string loaded = p.contents();
        QVERIFY(!p.page->isEdited());

        if (edit == QStringLiteral("type")) {
            const QModelIndex cell = p.grid->model()->index(row, 1);
            for (const QString &typed : {QStringLiteral("x"), QStringLiteral("xy")})
                p.grid->model()->setData(cell, typed, Qt::EditRole); // each keystroke reaches the cell
        } else if (edit == QStringLiteral("memo")) {
            p.page->findChild<QPlainTextEdit *>(QStringLiteral("M_ANOTA"))
                ->setPlainText(QStringLiteral("new"));
        } else if (edit == QStringLiteral("add")) {
            p.add();
        } else if (edit == QStringLiteral("delete")) {
            p.remove();
        } else if (edit == QStringLiteral("move up")) {
            p.up();
        } else {
            p.down();
        }
        const std::string edited = p.contents();
        QVERIFY(edited != loaded);
        QVERIFY(p.page->isEdited());

        p.undo();
        QCOMPARE(p.contents(), loaded);
        QVERIFY(!p.page->isEdited());
        QCOMPARE(p.current(), row); // back where the edit was made

        p.redo();
        QCOMPARE(p.contents(), edited);
        QVERIFY(p.page->isEdited());
    }

    // A delete takes the current row out; the one that took its place becomes current.
    // The heading row and the list's only entry stay: the entry is emptied instead.
    void deleteTakesTheCurrentRow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("left"); // the first cells below the heading
        QTest::addColumn<int>("current");
        QTest::newRow("sites, first entry") << "sites" << 3 << 1 << QStringList{"b", "c"} << 1;
        QTest::newRow("sites, last entry") << "sites" << 3 << 3 << QStringList{"a", "b"} << 2;
        QTest::newRow("sites, only entry") << "sites" << 1 << 1 << QStringList{""} << 1;
        QTest::newRow("sites, heading row") << "sites" << 3 << 0 << QStringList{"a", "b", "c"} << 0;
        QTest::newRow("annotations, first") << "annotations" << 3 << 0 << QStringList{"b", "c"} << 0;
        QTest::newRow("annotations, only one") << "annotations" << 1 << 0 << QStringList{""} << 0;
    }
    void deleteTakesTheCurrentRow()
    {
        QFETCH(QString, kind);
        QFETCH(int, entries);
        QFETCH(int, row);
        QFETCH(QStringList, left);
        QFETCH(int, current);
        PageFixture f;
        RowPage p = loadedRowPage(f, kind, entries);
        CellTable &table = p.grid->table();
        if (row >= table.fixedRows())
            table.selectRow(row);
        else if (auto *list = qobject_cast<LinkListPage *>(p.page))
            list->setCurrentRow(row);
        p.remove();
        QStringList shown;
        for (int entry = table.fixedRows(); entry < table.rowCount(); ++entry)
            shown << fromCp1252(table.cell(0, entry));
        QCOMPARE(shown, left);
        QCOMPARE(p.current(), current);
        if (table.fixedRows() > 0)
            QCOMPARE(table.cell(0, 0), std::string("T\xEDtulo"));
    }

    // Typing into one cell is one step; a save ends the history.
    void typingIsOneStepAndASaveEndsTheHistory()
    {
        PageFixture f;
        RowPage p = loadedRowPage(f, QStringLiteral("sites"), 3);
        const std::string loaded = p.contents();
        p.grid->table().selectCell(1, 2);
        const QModelIndex cell = p.grid->model()->index(2, 1);
        for (const QString &typed : {QStringLiteral("h"), QStringLiteral("ht"), QStringLiteral("htt")})
            p.grid->model()->setData(cell, typed, Qt::EditRole);
        p.add();
        p.undo();
        p.undo();
        QCOMPARE(p.contents(), loaded);

        p.redo();
        QVERIFY(p.page->save());
        const std::string saved = p.contents();
        p.undo();
        QCOMPARE(p.contents(), saved);
        QVERIFY(!p.page->isEdited());
        p.redo(); // the added row is gone from the history too
        QCOMPARE(p.contents(), saved);
    }

    // A cell typed into, left and typed into again is two steps.
    void anEditorOpenedAgainStartsAStep()
    {
        PageFixture f;
        RowPage p = loadedRowPage(f, QStringLiteral("sites"), 3);
        p.grid->show();
        const QModelIndex cell = p.grid->model()->index(1, 1);
        p.grid->setCurrentIndex(cell);
        const auto typeOnce = [&](const QString &text) {
            p.grid->edit(cell);
            p.grid->model()->setData(cell, text, Qt::EditRole);
            p.grid->closePersistentEditor(cell);
            p.grid->setFocus();
        };
        typeOnce(QStringLiteral("one"));
        typeOnce(QStringLiteral("two"));
        p.undo();
        QCOMPARE(p.grid->table().cell(1, 1), std::string("one"));
    }
};

QTEST_MAIN(TestPages)
#include "test_pages.moc"
