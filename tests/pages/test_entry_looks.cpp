// The pictures and tooltips beside the launch lists' entries: what each target shows,
// the "not found" mark, and that only the rows shown are looked at.
#include "pages/entry_looks.h"
#include "pages/link_list_page.h"
#include "storage/data_folder.h"
#include "tests/support/scripted_questions.h"
#include "widgets/cp1252.h"
#include "widgets/string_grid.h"

#include <memory>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QTemporaryDir>
#include <QTest>

using namespace calend;

// Checks the picture and tooltip a launch list gives each entry, reading them through the grid's
// model as a view would. ListFixture writes a list file into a temporary data folder, loads it
// into a real LinkListPage and picks out the page's grid and EntryLooks. Each test run builds its
// own fixture, so no state passes between them. Icons are compared by cache key, and a counter
// tells how many targets were looked at. The metatype declaration lets the list's kind travel
// through the data tables.
Q_DECLARE_METATYPE(LinkListPage::Kind)

namespace {

// A list whose file holds `targets`, each under the title "t", over a data folder of its own.
class ListFixture : public ScriptedQuestions
{
public:
    // The file has to be complete before showAction() loads it, hence the order here. The count
    // line includes the heading: three targets give 4, and the first target lands on grid row 1.
    ListFixture(LinkListPage::Kind kind, const QStringList &targets)
    {
        folder.setExecutableFolder(QFile::encodeName(dir.path()).toStdString());
        folder.create();
        QByteArray bytes =
            "2\r\n" + QByteArray::number(targets.size() + 1) + "\r\nT\xEDtulo\xA6Sites\xA6\r\n";
        for (const QString &target : targets)
            bytes += "t\xA6" + QByteArray::fromStdString(toCp1252(target)) + "\xA6\r\n";
        {
            // The inner block closes the file, and so flushes it, before the page reads it.
            const Page file = kind == LinkListPage::Kind::Sites ? Page::Sites : Page::Exec;
            QFile out(QString::fromStdU16String(folder.path(file).u16string()));
            if (out.open(QIODevice::WriteOnly))
                out.write(bytes);
        }
        page = std::make_unique<LinkListPage>(kind, folder, nullptr);
        page->setAsk(asker());
        page->finishCreation();
        page->showAction();
        grid = page->findChild<StringGrid *>();
        looks = page->findChild<EntryLooks *>();
    }

    QVariant shown(int row, int col, int role) const { return grid->model()->index(row, col).data(role); }
    // Copies of one QIcon share a cache key, so equal keys mean the same mark; an entry without a
    // picture gives 0, the key of a null icon.
    qint64 iconKey(int row) const { return shown(row, 0, Qt::DecorationRole).value<QIcon>().cacheKey(); }
    QString tooltip(int row, int col = 0) const { return shown(row, col, Qt::ToolTipRole).toString(); }

    // Members are destroyed in reverse order: the page first, with the grid and looks it owns,
    // then the folder, and last the directory with its files.
    QTemporaryDir dir;
    DataFolder folder;
    std::unique_ptr<LinkListPage> page;
    StringGrid *grid = nullptr;
    EntryLooks *looks = nullptr;
};

const QString kMissing = QDir::rootPath() + QStringLiteral("nao/existe/arquivo.txt");

} // namespace

class TestEntryLooks : public QObject
{
    Q_OBJECT

private slots:
    // Row 1 is a missing path and row 2 a web address, to tell the marks apart; row 3
    // is the case's target.
    void eachEntryShowsWhatItOpens_data()
    {
        QTest::addColumn<LinkListPage::Kind>("kind");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("look");
        const auto exec = LinkListPage::Kind::Exec;
        const auto sites = LinkListPage::Kind::Sites;
        // The bracketed names are placeholders: the file and folder have to exist while the case
        // runs, so the test makes them and puts in their real paths.
        QTest::newRow("a file") << exec << QStringLiteral("<file>") << QStringLiteral("own");
        QTest::newRow("a folder") << exec << QStringLiteral("<folder>") << QStringLiteral("own");
        QTest::newRow("a program") << exec << QCoreApplication::applicationFilePath()
                                   << QStringLiteral("own");
        QTest::newRow("a missing file")
            << exec << QDir::toNativeSeparators(QDir::rootPath() + QStringLiteral("sumiu/Relatório.xlsx"))
            << QStringLiteral("missing");
        QTest::newRow("a program name nobody knows")
            << exec << QStringLiteral("programa-que-nao-existe-xyz") << QStringLiteral("missing");
        // The target decides the mark, not the list: an address here gets the web mark, and a
        // missing path on the sites list the missing one.
        QTest::newRow("an address on the exec list")
            << exec << QStringLiteral("www.uol.com.br") << QStringLiteral("web");
        QTest::newRow("an address") << sites << QStringLiteral("https://exemplo.com.br/")
                                    << QStringLiteral("web");
        QTest::newRow("an address without its scheme")
            << sites << QStringLiteral("uol.com.br") << QStringLiteral("web");
        QTest::newRow("a missing file on the sites list") << sites << kMissing << QStringLiteral("missing");
        QTest::newRow("nothing") << exec << QString() << QStringLiteral("none");
    }
    void eachEntryShowsWhatItOpens()
    {
        QFETCH(LinkListPage::Kind, kind);
        QFETCH(QString, target);
        QFETCH(QString, look);
        QTemporaryDir files;
        if (target == QLatin1String("<file>")) {
            target = QDir::toNativeSeparators(files.filePath(QStringLiteral("planilha.csv")));
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (target == QLatin1String("<folder>")) {
            target = QDir::toNativeSeparators(files.path());
        }
        ListFixture f(kind, {kMissing, QStringLiteral("https://a.org/"), target});
        const qint64 missingMark = f.iconKey(1);
        const qint64 webMark = f.iconKey(2);
        QVERIFY(missingMark != webMark);
        QCOMPARE(f.tooltip(1), QStringLiteral("Não encontrado: ") + kMissing);
        if (look == QLatin1String("none")) {
            QVERIFY(f.shown(3, 0, Qt::DecorationRole).isNull());
        } else if (look == QLatin1String("missing")) {
            QCOMPARE(f.iconKey(3), missingMark);
            QCOMPARE(f.tooltip(3, 0), QStringLiteral("Não encontrado: ") + target);
            QCOMPARE(f.tooltip(3, 1), QStringLiteral("Não encontrado: ") + target);
        } else if (look == QLatin1String("web")) {
            QCOMPARE(f.iconKey(3), webMark);
        } else {
            // A null icon's key would differ from both marks as well, so the picture's presence is
            // checked first.
            QVERIFY(!f.shown(3, 0, Qt::DecorationRole).value<QIcon>().isNull());
            QVERIFY(f.iconKey(3) != missingMark);
            QVERIFY(f.iconKey(3) != webMark);
        }
        if (look != QLatin1String("missing"))
            QVERIFY(f.tooltip(3).isEmpty());
        // The target's own column shows no picture.
        QVERIFY(f.shown(3, 1, Qt::DecorationRole).isNull());
    }

    // A long list looks at the rows it shows, not at the others.
    void onlyTheRowsShownAreLookedAt()
    {
        QStringList targets;
        for (int entry = 0; entry < 20'000; ++entry)
            targets << QDir::rootPath() + QStringLiteral("nao/existe/%1.txt").arg(entry);
        ListFixture f(LinkListPage::Kind::Exec, targets);
        f.page->resize(400, 300);
        f.page->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.page.get()));
        // repaint() paints at once, so the lookups can be counted right after it.
        f.grid->viewport()->repaint();
        // Two rows are added for those cut off at the top and bottom: a viewport of 250 over rows
        // of 20 gives 12 + 2 = 14.
        const int shownRows = f.grid->viewport()->height() / f.grid->rowHeight(1) + 2;
        QVERIFY(f.looks->lookups() > 0);
        QVERIFY2(f.looks->lookups() <= shownRows, qPrintable(QString::number(f.looks->lookups())));
        f.grid->scrollToBottom();
        f.grid->viewport()->repaint();
        // The counter keeps adding up, so a second screenful at the bottom may double it but no
        // more.
        QVERIFY2(f.looks->lookups() <= 2 * shownRows, qPrintable(QString::number(f.looks->lookups())));
        // Row 0 is the heading, so row 20,000 holds the last target. It is asked for after the
        // count, which keeps any lookup it causes out of the bound.
        QCOMPARE(f.tooltip(20'000), QStringLiteral("Não encontrado: ") + targets.last());
    }

    // A target made after it was looked at shows once the window is back in front, and a
    // target typed over is looked at anew.
    void aMarkFollowsTheTarget()
    {
        QTemporaryDir files;
        const QString later = QDir::toNativeSeparators(files.filePath(QStringLiteral("depois.txt")));
        ListFixture f(LinkListPage::Kind::Exec, {later});
        QCOMPARE(f.tooltip(1), QStringLiteral("Não encontrado: ") + later);
        {
            QFile file(later);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Called directly in place of the window coming back to the front; the file now exists, so
        // the earlier "not found" must go.
        f.looks->refresh();
        QVERIFY(f.tooltip(1).isEmpty());

        // The edit goes through the model, and the new target must be looked at without a
        // refresh().
        f.grid->model()->setData(f.grid->model()->index(1, 1), kMissing, Qt::EditRole);
        QCOMPARE(f.tooltip(1), QStringLiteral("Não encontrado: ") + kMissing);
    }

    // Off, the grid shows the text alone.
    void turnedOffTheGridShowsTextAlone()
    {
        ListFixture f(LinkListPage::Kind::Exec, {kMissing});
        f.looks->setShown(false);
        QVERIFY(f.shown(1, 0, Qt::DecorationRole).isNull());
        QVERIFY(f.tooltip(1).isEmpty());
        // The page was never on screen and both questions above came after the switch, so the
        // counter must still be at its start.
        QCOMPARE(f.looks->lookups(), 0);
    }
};

QTEST_MAIN(TestEntryLooks)
#include "test_entry_looks.moc"
