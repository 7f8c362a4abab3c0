// The documents on their own, without a widget: load, edited or not by what they
// would store, the save and its questions, the file followed on disk, and the
// recovery copy taken and put back.
#include "documents/annotations_document.h"
#include "documents/cp1252.h"
#include "documents/text_document.h"
#include "storage/errors.h"
#include "storage/file_stamp.h"
#include "storage/table_file.h"
#include "tests/support/scripted_questions.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace calend;

namespace {

std::string contents(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void putContents(const std::filesystem::path &file, const std::string &bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

enum class Kind
{
    Text,
    Table,
    Annotations
};

// A document over a file in a folder of its own, and the answers to its questions.
struct Fixture : ScriptedQuestions
{
    QTemporaryDir dir;
    std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "DATA.TXT";
    std::unique_ptr<StoredDocument> document;

    explicit Fixture(Kind kind)
    {
        const auto path = [this] {
            return file;
        };
        if (kind == Kind::Text)
            document = std::make_unique<TextDocument>(path);
        else if (kind == Kind::Table)
            document = std::make_unique<TableDocument>(path, TableShape{2, 2, 1, {"T", "S"}});
        else
            document = std::make_unique<AnnotationsDocument>(path);
        document->setAsk([ask = asker()](const Question &question) { return ask(nullptr, question); });
    }
    TextDocument &text() { return static_cast<TextDocument &>(*document); }
    TableDocument &table() { return static_cast<TableDocument &>(*document); }
    // One edit of the document's contents, by the text it types.
    void type(const std::string &typed)
    {
        if (auto *shown = dynamic_cast<TextDocument *>(document.get()))
            shown->setText(QString::fromStdString(typed));
        else
            table().table().setCell(0, 1, typed);
    }
};

const std::string kTable = "2\r\n2\r\nT\xA6S\xA6\r\nstored\xA6x\xA6\r\n";

} // namespace

class TestDocuments : public QObject
{
    Q_OBJECT

private slots:
    // How the load went is kept: a load that did not take the whole file has the
    // file kept before the first save replaces it.
    void load_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QByteArray>("stored"); // null: no file
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("backupAtSave");
        const auto row = [](const char *name, Kind kind, const QByteArray &stored,
                            StoredFile::LoadOutcome outcome, bool backup) {
            QTest::newRow(name) << kind << stored << static_cast<int>(outcome) << backup;
        };
        using Outcome = StoredFile::LoadOutcome;
        row("text, no file", Kind::Text, {}, Outcome::NoFile, false);
        row("text, whole", Kind::Text, "one\r\ntwo", Outcome::Loaded, false);
        row("text, line ends rewritten", Kind::Text, "one\ntwo", Outcome::LoadedPartly, true);
        row("table, no file", Kind::Table, {}, Outcome::NoFile, false);
        row("table, whole", Kind::Table, QByteArray::fromStdString(kTable), Outcome::Loaded, false);
        row("table, text left over", Kind::Table, "2\r\n1\r\nT\xA6S\xA6\r\nmore\xA6\r\n",
            Outcome::LoadedPartly, true);
        row("table, failed", Kind::Table, "2\r\n2000000\r\n", Outcome::LoadFailed, true);
    }
    void load()
    {
        QFETCH(Kind, kind);
        QFETCH(QByteArray, stored);
        QFETCH(int, outcome);
        QFETCH(bool, backupAtSave);
        Fixture f(kind);
        if (!stored.isNull())
            putContents(f.file, stored.toStdString());
        const bool failed = outcome == static_cast<int>(StoredFile::LoadOutcome::LoadFailed);
        bool thrown = false;
        try {
            f.document->load();
        } catch (const Error &) {
            thrown = true;
        }
        QCOMPARE(thrown, failed);
        QCOMPARE(static_cast<int>(f.document->file().lastLoad()), outcome);
        QVERIFY(!f.document->isEdited());
        f.type("typed");
        QVERIFY(f.document->isEdited());
        f.answers.insert(QuestionId::BackupKept, QStringLiteral("OK"));
        QVERIFY(f.document->save());
        QCOMPARE(f.asked.contains(QuestionId::BackupKept), backupAtSave);
        QVERIFY(!f.document->isEdited());
        QCOMPARE(std::filesystem::exists(f.file.string() + ".bak"), backupAtSave);
        if (backupAtSave)
            QCOMPARE(contents(f.file.string() + ".bak"), stored.toStdString());
    }

    // Edited means "would store other bytes": typed back to what was loaded is clean.
    void editedByContents_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<bool>("edited");
        for (const Kind kind : {Kind::Text, Kind::Table}) {
            const char *name = kind == Kind::Text ? "text" : "table";
            QTest::addRow("%s, typed", name) << kind << QStringList{"new"} << true;
            QTest::addRow("%s, typed back", name) << kind << QStringList{"new", "stored"} << false;
        }
    }
    void editedByContents()
    {
        QFETCH(Kind, kind);
        QFETCH(QStringList, typed);
        QFETCH(bool, edited);
        Fixture f(kind);
        putContents(f.file, kind == Kind::Text ? std::string("stored") : kTable);
        f.document->load();
        for (const QString &text : typed)
            f.type(text.toStdString());
        QCOMPARE(f.document->isEdited(), edited);
        QCOMPARE(static_cast<bool>(f.document->unsavedCopy() ? f.document->unsavedCopy()() : std::nullopt),
                 edited);
    }

    // Another program changed the file since the load: the save asks, and the answer
    // overwrites it, reloads it or leaves both as they are.
    void saveOverOutsideChange_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("held");
        QTest::addColumn<std::string>("onDisk");
        QTest::newRow("overwrite") << "Sobrescrever" << true << "typed" << std::string("typed");
        QTest::newRow("reload") << "Recarregar do disco" << false << "outside" << std::string("outside");
        QTest::newRow("cancel") << "Cancelar" << false << "typed" << std::string("outside");
    }
    void saveOverOutsideChange()
    {
        QFETCH(QString, answer);
        QFETCH(bool, saved);
        QFETCH(QString, held);
        QFETCH(std::string, onDisk);
        Fixture f(Kind::Text);
        putContents(f.file, "stored");
        f.document->load();
        f.type("typed");
        putContents(f.file, "outside");
        f.answers.insert(QuestionId::OverwriteOutsideChange, answer);
        QCOMPARE(f.document->save(), saved);
        QCOMPARE(f.questions, QStringList{"O arquivo DATA.TXT foi alterado por outro programa depois de aberto "
                                      "aqui.\nSobrescrever as alterações feitas nele?"});
        QCOMPARE(f.text().text(), held);
        QCOMPARE(contents(f.file), onDisk);
        QCOMPARE(f.document->isEdited(), held == QLatin1String("typed") && !saved);
        // Nobody to ask: such a save does not happen.
        if (!saved && held == QLatin1String("typed"))
            QVERIFY(!f.document->saveUnattended());
    }

    // Characters the file cannot hold are named before they become "?".
    void unstorableCharacters_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<std::string>("onDisk");
        QTest::newRow("saved as ?") << "Gravar" << std::string("a?");
        QTest::newRow("cancelled") << "Cancelar" << std::string();
    }
    void unstorableCharacters()
    {
        QFETCH(QString, answer);
        QFETCH(std::string, onDisk);
        const bool saved = answer == QLatin1String("Gravar");
        Fixture f(Kind::Text);
        f.text().setText(QStringLiteral("a\u0416"));
        QVERIFY(!f.document->saveUnattended());
        QVERIFY(!std::filesystem::exists(f.file));
        f.answers.insert(QuestionId::SaveUnstorable, answer);
        QCOMPARE(f.document->save(), saved);
        QVERIFY(
            f.questions.value(0).startsWith(QStringLiteral("Estes caracteres não podem ser gravados no arquivo "
                                                       "e ficarão como \"?\": \u0416")));
        QCOMPARE(contents(f.file), onDisk);
        // What is held after the save is what was stored.
        QCOMPARE(f.text().text(), saved ? QStringLiteral("a?") : QStringLiteral("a\u0416"));
    }

    // Another program's change is followed while nothing is edited, and told once
    // for each change while something is.
    void followTheFile_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::newRow("unedited: reloaded") << false;
        QTest::newRow("edited: kept and told") << true;
    }
    void followTheFile()
    {
        QFETCH(bool, edited);
        Fixture f(Kind::Text);
        putContents(f.file, "stored");
        f.document->load();
        if (edited)
            f.type("typed");
        QSignalSpy told(f.document.get(), &StoredDocument::statusMessage);
        putContents(f.file, "outside, longer");
        f.document->followFileOnDisk();
        f.document->followFileOnDisk();
        QCOMPARE(f.text().text(), edited ? QStringLiteral("typed") : QStringLiteral("outside, longer"));
        QCOMPARE(told.count(), edited ? 1 : 0);
        QCOMPARE(f.document->isEdited(), edited);
    }

    // A copy taken holds what was held then, whatever is typed after; put back into
    // a document of the same kind it is the same contents, counted as an edit.
    void recoveryCopy_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("text") << Kind::Text;
        QTest::newRow("table") << Kind::Table;
        QTest::newRow("annotations") << Kind::Annotations;
    }
    void recoveryCopy()
    {
        QFETCH(Kind, kind);
        Fixture f(kind);
        f.document->load();
        if (kind == Kind::Annotations) {
            auto &annotations = static_cast<AnnotationsDocument &>(*f.document);
            annotations.table().setRowCount(3);
            annotations.table().selectRow(2);
            annotations.table().setCell(1, 2, annotations.textTyped(QStringLiteral("line\r\n\u0416")));
        } else {
            f.type(kind == Kind::Text ? "typed \xD0\x96" : "typed");
        }
        const StoredDocument::UnsavedCopy copy = f.document->unsavedCopy();
        QVERIFY(copy);
        f.type("typed later");
        const std::optional<std::string> text = copy();
        QVERIFY(text);

        Fixture again(kind);
        again.document->load();
        again.document->restoreUnsaved(QString::fromStdString(*text));
        QVERIFY(again.document->isEdited());
        QCOMPARE(again.document->unsavedText().toStdString(), *text);
        if (kind == Kind::Annotations) {
            auto &annotations = static_cast<AnnotationsDocument &>(*again.document);
            QCOMPARE(annotations.currentRow(), 2);
            QCOMPARE(annotations.currentText(), QStringLiteral("line\r\n\u0416"));
        }
        // Typed over other contents than the file holds now: the save asks first.
        again.document->recoveredOver(contentHash("other"));
        QVERIFY(!again.document->saveUnattended());
    }

    // A table's copy is taken without copying the table: it is rebuilt where it is
    // made, from the last one rebuilt and the changes since. Whatever happens between
    // (rows put in and taken out, a load, copies made out of order), each copy holds
    // the table as it was when it was taken.
    void tableCopyHoldsTheTableAsItWas_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("cells") << QStringList{"set 1 a", "copy", "set 1 b", "copy"};
        QTest::newRow("rows in and out") << QStringList{"insert 1", "set 1 a", "insert 1", "set 1 b", "copy",
                                                        "remove 2", "rows 5",  "set 4 c",  "copy"};
        QTest::newRow("from the copy made before")
            << QStringList{"set 1 a", "copy", "make", "rows 3", "set 2 b", "copy", "make", "set 1 c", "copy"};
        QTest::newRow("made out of order")
            << QStringList{"set 1 a", "copy", "set 1 b", "copy", "make last", "make", "set 1 c", "copy"};
        QTest::newRow("a load in between")
            << QStringList{"set 1 a", "copy", "make", "load", "set 1 b", "copy", "rows 1", "copy"};
    }
    void tableCopyHoldsTheTableAsItWas()
    {
        QFETCH(QStringList, steps);
        Fixture f(Kind::Table);
        CellTable &table = f.table().table();
        struct Taken
        {
            std::function<std::optional<std::string>()> make;
            std::string expected;
            bool made = false;
        };
        std::vector<Taken> taken;
        const auto make = [](Taken &copy) {
            QCOMPARE(copy.make().value_or(std::string()), copy.expected);
            copy.made = true;
        };
        for (const QString &step : steps) {
            const QStringList words = step.split(QLatin1Char(' '));
            const int n = words.value(1).toInt();
            if (words[0] == QLatin1String("set")) {
                table.setCell(0, n, words[2].toStdString());
            } else if (words[0] == QLatin1String("insert")) {
                table.insertRow(n);
            } else if (words[0] == QLatin1String("remove")) {
                table.removeRow(n);
            } else if (words[0] == QLatin1String("rows")) {
                table.setRowCount(n + 1);
            } else if (words[0] == QLatin1String("load")) {
                putContents(f.file, kTable);
                f.document->load();
            } else if (words[0] == QLatin1String("copy")) {
                taken.push_back({f.document->unsavedCopy(), cp1252ToUtf8(formatTable(table))});
                QVERIFY(taken.back().make);
            } else if (words.value(1) == QLatin1String("last")) {
                make(taken.back());
            } else {
                for (Taken &copy : taken) {
                    if (!copy.made)
                        make(copy);
                }
            }
        }
        for (Taken &copy : taken) {
            if (!copy.made)
                make(copy);
        }
    }
};

QTEST_GUILESS_MAIN(TestDocuments)
#include "test_documents.moc"
