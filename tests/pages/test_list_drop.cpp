// Drops onto the launch lists: files on the exec list, links on the sites list, each a
// new row after the current one, one undo for the whole drop, and refusals.
#include "pages/link_list_page.h"
#include "storage/data_folder.h"
#include "storage/table_file.h"
#include "tests/support/scripted_questions.h"
#include "widgets/cp1252.h"
#include "widgets/string_grid.h"

#include <memory>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace calend;

// Drops made-up drag data onto a launch list and checks the rows, the current row, the edited
// state and the errors that follow. The helpers build the data in the formats file managers and
// browsers use; ListFixture loads a three-entry list and sends the drag events straight to the
// grid's viewport, so no mouse or window is needed. Each test run has its own fixture and
// temporary folder. The metatype declaration lets the list's kind travel through the data tables.
Q_DECLARE_METATYPE(LinkListPage::Kind)

namespace {

using MimeParts = QList<QPair<QString, QByteArray>>;

// A list of the entries "a" to "c", its first entry current, over a data folder of its own.
class ListFixture : public ScriptedQuestions
{
public:
    // Both kinds load the same bytes, each from its own file. The count 4 is the heading and three
    // entries, so "a" to "c" stand on rows 1 to 3.
    explicit ListFixture(LinkListPage::Kind kind)
    {
        folder.setExecutableFolder(QFile::encodeName(dir.path()).toStdString());
        folder.create();
        const Page file = kind == LinkListPage::Kind::Sites ? Page::Sites : Page::Exec;
        {
            QFile out(QString::fromStdU16String(folder.path(file).u16string()));
            if (out.open(QIODevice::WriteOnly))
                out.write("2\r\n4\r\nT\xEDtulo\xA6Sites\xA6\r\na\xA6x\xA6\r\nb\xA6y\xA6\r\nc\xA6z\xA6\r\n");
        }
        page = std::make_unique<LinkListPage>(kind, folder, nullptr);
        page->setAsk(asker());
        page->finishCreation();
        page->showAction();
        grid = page->findChild<StringGrid *>();
    }

    // Drags `data` onto the grid and drops it there; whether the grid took it as a copy.
    bool drop(const QMimeData &data)
    {
        const QPoint at(10, 10);
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        // The events hold a pointer to `data`, not a copy, so it must live until this method
        // returns; a temporary made in the call's argument does.
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid->viewport(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid->viewport(), &drop);
        // The rows go in once the drop has ended.
        QCoreApplication::processEvents();
        // All three actions are offered, but only a copy counts: after a move, the drag's source
        // may delete the original.
        return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
    }

    // Every entry row as "title | target".
    QStringList rows() const
    {
        QStringList shown;
        const CellTable &table = grid->table();
        // Starts past the heading. CellTable's cell() takes the column first, unlike the model's
        // index(row, column).
        for (int row = table.fixedRows(); row < table.rowCount(); ++row)
            shown << fromCp1252(table.cell(0, row)) + QStringLiteral(" | ") + fromCp1252(table.cell(1, row));
        return shown;
    }

    QTemporaryDir dir;
    DataFolder folder;
    std::unique_ptr<LinkListPage> page;
    StringGrid *grid = nullptr;
};

// Expected targets go through this because the list stores paths with the platform's separators:
// "C:/dados" is "C:\dados" on Windows and a path elsewhere is unchanged.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Raw UTF-16 in the machine's byte order, without a terminator. size() counts 16-bit units, hence
// two bytes each: "東京" gives 4. The byte array takes its own copy.
QByteArray utf16(const QString &text)
{
    return {reinterpret_cast<const char *>(text.utf16()), text.size() * 2};
}

std::unique_ptr<QMimeData> mime(const MimeParts &parts)
{
    auto data = std::make_unique<QMimeData>();
    for (const auto &[format, bytes] : parts)
        data->setData(format, bytes);
    return data;
}

QByteArray uriList(const QStringList &paths)
{
    QByteArray list;
    for (const QString &path : paths)
        list += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
    return list;
}

// The tests create nothing under this path: the expected rows follow from the names alone.
const QString kRoot = QDir::rootPath() + QStringLiteral("dados/");

} // namespace

class TestListDrop : public QObject
{
    Q_OBJECT

private slots:
    void aDropAddsRowsAfterTheCurrentOne_data()
    {
        QTest::addColumn<LinkListPage::Kind>("kind");
        QTest::addColumn<MimeParts>("parts");
        QTest::addColumn<QStringList>("added");
        const auto exec = LinkListPage::Kind::Exec;
        const auto sites = LinkListPage::Kind::Sites;
        const QString uris = QStringLiteral("text/uri-list");
        const QString report = kRoot + QStringLiteral("Relatório anual.2026.xlsx");
        const QString shortcut = kRoot + QStringLiteral("Planilha.lnk");
        // Only the last extension goes, so the title keeps ".2026".
        QTest::newRow("a file: its name without the extension")
            << exec << MimeParts{{uris, uriList({report})}}
            << QStringList{QStringLiteral("Relatório anual.2026 | ") + native(report)};
        // The shortcut's target is still the .lnk itself, not what it points to; only its title
        // loses the extension.
        QTest::newRow("several files, a shortcut kept as it is")
            << exec << MimeParts{{uris, uriList({kRoot + QStringLiteral("a.txt"), shortcut})}}
            << QStringList{QStringLiteral("a | ") + native(kRoot + QStringLiteral("a.txt")),
                           QStringLiteral("Planilha | ") + native(shortcut)};
        // This format carries the address on the first line and the title on the second. The "á"
        // stays as it is, since code page 1252 has it.
        QTest::newRow("a link with its title (Firefox, UTF-16)")
            << sites
            << MimeParts{{QStringLiteral("text/x-moz-url"),
                          utf16(QStringLiteral("https://exemplo.com.br/página\nNotícias do dia"))}}
            << QStringList{QStringLiteral("Notícias do dia | https://exemplo.com.br/página")};
        QTest::newRow("two links with their titles (UTF-8)")
            << sites
            << MimeParts{{QStringLiteral("_NETSCAPE_URL"),
                          QByteArray("https://a.org/\nA\nhttps://b.org/x\nB")}}
            << QStringList{QStringLiteral("A | https://a.org/"), QStringLiteral("B | https://b.org/x")};
        QTest::newRow("a link without a title: its host")
            << sites << MimeParts{{uris, QByteArray("https://www.example.com/p?q=1\r\n")}}
            << QStringList{QStringLiteral("www.example.com | https://www.example.com/p?q=1")};
        // Each non-empty line is an entry. The target stays as written, with no scheme added,
        // while the title is the host alone, so the port is left out of it.
        QTest::newRow("text holding addresses")
            << sites
            << MimeParts{{QStringLiteral("text/plain"),
                          QByteArray("www.uol.com.br\n\nhttp://10.0.0.1:8080/\n")}}
            << QStringList{QStringLiteral("www.uol.com.br | www.uol.com.br"),
                           QStringLiteral("10.0.0.1 | http://10.0.0.1:8080/")};
        // Cyrillic is outside code page 1252, so the path is stored as percent-encoded UTF-8: "М"
        // becomes %D0%9C.
        QTest::newRow("an address with characters the file cannot hold: encoded")
            << sites
            << MimeParts{{QStringLiteral("text/plain"), QStringLiteral("https://ru.org/Москва").toUtf8()}}
            << QStringList{QStringLiteral("ru.org | https://ru.org/%D0%9C%D0%BE%D1%81%D0%BA%D0%B2%D0%B0")};
    }
    void aDropAddsRowsAfterTheCurrentOne()
    {
        QFETCH(LinkListPage::Kind, kind);
        QFETCH(MimeParts, parts);
        QFETCH(QStringList, added);
        ListFixture f(kind);
        QVERIFY(f.drop(*mime(parts)));
        const QStringList expected = QStringList{QStringLiteral("a | x")} + added +
                                     QStringList{QStringLiteral("b | y"), QStringLiteral("c | z")};
        QCOMPARE(f.rows(), expected);
        // The first added row becomes current, also when several were dropped: "a" is row 1, so
        // that is row 2.
        QCOMPARE(f.page->currentRow(), 2);
        QVERIFY(f.page->isEdited());
    }

    // What a list does not take is turned away as the drag comes in.
    void aDropTheListDoesNotTakeIsTurnedAway_data()
    {
        QTest::addColumn<LinkListPage::Kind>("kind");
        QTest::addColumn<MimeParts>("parts");
        const QString uris = QStringLiteral("text/uri-list");
        QTest::newRow("files on the sites list")
            << LinkListPage::Kind::Sites << MimeParts{{uris, uriList({kRoot + QStringLiteral("a.txt")})}};
        // Files and links share the text/uri-list format, so the format alone cannot settle what a
        // list takes; the URLs in it have to be looked at.
        QTest::newRow("links on the exec list")
            << LinkListPage::Kind::Exec << MimeParts{{uris, QByteArray("https://a.org/\r\n")}};
        QTest::newRow("text that is no address")
            << LinkListPage::Kind::Sites << MimeParts{{QStringLiteral("text/plain"), QByteArray("bom dia")}};
    }
    void aDropTheListDoesNotTakeIsTurnedAway()
    {
        QFETCH(LinkListPage::Kind, kind);
        QFETCH(MimeParts, parts);
        ListFixture f(kind);
        const QStringList before = f.rows();
        QVERIFY(!f.drop(*mime(parts)));
        QCOMPARE(f.rows(), before);
        QVERIFY(!f.page->isEdited());
    }

    void oneUndoTakesTheWholeDropOut()
    {
        ListFixture f(LinkListPage::Kind::Exec);
        // Keeps the whole table as text, so the undo is checked on the heading and every cell, not
        // just on the row count.
        const std::string loaded = formatTable(f.grid->table());
        QVERIFY(f.drop(*mime({{QStringLiteral("text/uri-list"),
                               uriList({kRoot + QStringLiteral("1.txt"), kRoot + QStringLiteral("2.txt"),
                                        kRoot + QStringLiteral("3.txt")})}})));
        QCOMPARE(f.rows().size(), 6);
        f.page->undo();
        QCOMPARE(formatTable(f.grid->table()), loaded);
        // The undo also brings back the current row, which the drop had moved to 2, and the
        // unedited state.
        QCOMPARE(f.page->currentRow(), 1);
        QVERIFY(!f.page->isEdited());
        f.page->redo();
        QCOMPARE(f.rows().size(), 6);
    }

    // A name the file cannot hold is refused with what the browse button says, and
    // nothing of the drop goes in.
    void aNameTheFileCannotHoldIsRefused_data()
    {
        QTest::addColumn<LinkListPage::Kind>("kind");
        QTest::addColumn<MimeParts>("parts");
        QTest::addColumn<QString>("message");
        const QString chinese = kRoot + QStringLiteral("报告.txt");
        // The first file could be stored but comes with one that cannot: the drop must be refused
        // whole, with no part of it left in the list.
        QTest::newRow("a file")
            << LinkListPage::Kind::Exec
            << MimeParts{{QStringLiteral("text/uri-list"),
                          uriList({kRoot + QStringLiteral("a.txt"), chinese})}}
            << QStringLiteral("O nome do arquivo tem caracteres que a lista não pode gravar (报告): ") +
                   native(chinese);
        // Code page 1252 does have "¦", but the file ends each cell with it, so inside a name it
        // would split the cell in two.
        QTest::newRow("a file whose name holds the separator")
            << LinkListPage::Kind::Exec
            << MimeParts{{QStringLiteral("text/uri-list"), uriList({kRoot + QStringLiteral("a¦b.txt")})}}
            << QStringLiteral("O nome do arquivo tem caracteres que a lista não pode gravar (¦): ") +
                   native(kRoot + QStringLiteral("a¦b.txt"));
        // Here it is the title that cannot be stored, not the address, so the message ends with
        // the title instead of a path.
        QTest::newRow("a link's title")
            << LinkListPage::Kind::Sites
            << MimeParts{{QStringLiteral("text/x-moz-url"), utf16(QStringLiteral("https://a.org/\n東京"))}}
            << QStringLiteral("O nome do arquivo tem caracteres que a lista não pode gravar (東京): 東京");
    }
    void aNameTheFileCannotHoldIsRefused()
    {
        QFETCH(LinkListPage::Kind, kind);
        QFETCH(MimeParts, parts);
        QFETCH(QString, message);
        ListFixture f(kind);
        QSignalSpy errors(f.page.get(), &PageWidget::errorRaised);
        const QStringList before = f.rows();
        // The result is not checked: what counts here is a single errorRaised for the whole drop,
        // and rows left as they were.
        f.drop(*mime(parts));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().toString(), message);
        QCOMPARE(f.rows(), before);
        QVERIFY(!f.page->isEdited());
    }
};

// Makes the QApplication the widgets need. The .moc include after it is required because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestListDrop)
#include "test_list_drop.moc"
