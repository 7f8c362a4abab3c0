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
#include "widgets/cp1252.h"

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
class PageFixture
{
public:
    PageFixture()
    {
        folder.setExecutableFolder(QFile::encodeName(dir.path()).toStdString());
        folder.create();
    }

    QString path(DataFile file) const { return QString::fromStdU16String(folder.path(file).u16string()); }
    void write(DataFile file, const QByteArray &bytes) const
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
    QByteArray read(DataFile file) const { return read(path(file)); }

    template <typename Page> Page &adopt(Page *page)
    {
        page->setAsk([this](QWidget *, const QString &text, const QStringList &buttons, int defaultButton) {
            questions << text;
            return answer.isEmpty() ? defaultButton : static_cast<int>(buttons.indexOf(answer));
        });
        owned.emplace_back(page);
        return *page;
    }

    QTemporaryDir dir;
    DataFolder folder;
    QStringList questions;
    QString answer;
    std::vector<std::unique_ptr<QWidget>> owned;
};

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
            {&f.adopt(new ParametersPage(QStringLiteral("/opt/P_CALENDARIO"))), true},
            {&f.adopt(new SystemPage(settings)), false},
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
        f.write(DataFile::Sites, file);
        auto &sites = f.adopt(new LinkListPage(LinkListPage::Kind::Sites, f.folder, nullptr));
        QSignalSpy status(&sites, &PageWidget::statusMessage);
        sites.showAction();
        QVERIFY(!sites.isEdited());
        sites.save();
        const QString backup = f.path(DataFile::Sites) + QStringLiteral(".bak");
        QCOMPARE(QFile::exists(backup), keptAsBackup);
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
            const QString file = QString::fromStdU16String(folder.path(DataFile::Notes).u16string());
            QCOMPARE(errorMessage(error),
                     QStringLiteral("Cannot create file \"%1\". %2")
                         .arg(file, QString::fromLocal8Bit(systemErrorDescription(ENOTDIR))));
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
        QCOMPARE(f.read(DataFile::Notes), QByteArray("typed"));
    }

    // A one-column annotations file ends the show action before the memo: the memo
    // keeps what it showed (here a separator the cell went without).
    void aOneColumnAnnotationsFileLeavesTheMemo()
    {
        PageFixture f;
        auto &annotations = f.adopt(new AnnotationsPage(f.folder));
        annotations.showAction();
        auto *memo = annotations.findChild<QPlainTextEdit *>(QStringLiteral("M_ANOTA"));
        memo->setPlainText(QStringLiteral("x¦y"));
        f.write(DataFile::Annotations, "1\r\n2\r\nA" + S + "\r\nB" + S + "\r\n");
        QCOMPARE(failureOf([&] { annotations.showAction(); }),
                 std::optional(QStringLiteral("Grid index out of range")));
        QCOMPARE(memo->toPlainText(), QStringLiteral("x¦y"));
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
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        auto &parameters = f.adopt(new ParametersPage(QStringLiteral("/opt/P_CALENDARIO")));
        parameters.setTextFontFields("30", "Tahoma");
        parameters.findChild<QCheckBox *>(QStringLiteral("CB_AUTORUN"))->setChecked(true);
        QStringList steps;
        parameters.setSettingsSave([&] {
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
        // The start entry is written before the settings, whatever becomes of them.
        QVERIFY(QFile::exists(config.path() + QStringLiteral("/autostart/P_CALENDARIO.desktop")));
        qunsetenv("XDG_CONFIG_HOME");
    }
};

QTEST_MAIN(TestPages)
#include "test_pages.moc"
