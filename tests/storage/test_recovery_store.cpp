// The recovery copies of unsaved text: written away from the caller's thread, the
// newest request per page winning, and older copies set aside rather than replaced.
#include "file_helpers.h"
#include "storage/file_stamp.h"
#include "storage/recovery_writer.h"
#include "storage/temporary_files.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <QtTest>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using namespace calend;
using namespace testfiles;

namespace {

RecoveryWriter::Making text(std::string utf8)
{
    return [utf8 = std::move(utf8)] {
        return std::optional<std::string>(utf8);
    };
}


// The name of a temporary file of `copyName` that process `owner` was writing, to
// hold `bytes` in the end.
std::string temporaryOf(const std::string &copyName, long owner, const std::string &bytes)
{
    const std::string name =
        calend::temporaryNameFor(copyName, {bytes.size(), calend::contentHash(bytes), std::nullopt});
    // The process id follows "<copy>.tmp-".
    return copyName + ".tmp-" + std::to_string(owner) + name.substr(name.find('-', copyName.size() + 5));
}

// The copies as "page=text" lines, by file name.
QStringList listed(const RecoveryStore &store)
{
    QStringList found;
    for (const RecoveryStore::Copy &copy : store.copies())
        found << QString::fromStdString(copy.file.filename().string() + " " + copy.page + "=" + copy.utf8);
    found.sort();
    return found;
}

} // namespace

class TestRecoveryStore : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        state_ = std::make_unique<QTemporaryDir>();
        QVERIFY(state_->isValid());
        // The state folder on either system.
        qputenv("XDG_STATE_HOME", QFile::encodeName(state_->path()));
        qputenv("LOCALAPPDATA", QFile::encodeName(state_->path()));
    }

    void theLastRequestForAPageWins_data()
    {
        QTest::addColumn<QStringList>("requests"); // "keep:<text>", "none" (nothing to keep) or "drop"
        QTest::addColumn<QStringList>("left");
        QTest::newRow("kept") << QStringList{"keep:one"} << QStringList{"TS_NOTA.txt TS_NOTA=one"};
        QTest::newRow("kept again") << QStringList{"keep:one", "keep:two"}
                                    << QStringList{"TS_NOTA.txt TS_NOTA=two"};
        QTest::newRow("kept, then dropped") << QStringList{"keep:one", "drop"} << QStringList{};
        QTest::newRow("dropped, then kept")
            << QStringList{"drop", "keep:two"} << QStringList{"TS_NOTA.txt TS_NOTA=two"};
        QTest::newRow("nothing to keep any more") << QStringList{"keep:one", "none"} << QStringList{};
    }
    void theLastRequestForAPageWins()
    {
        QFETCH(QStringList, requests);
        QFETCH(QStringList, left);
        RecoveryWriter writer(RecoveryStore("/data/CALEND"));
        for (const QString &request : requests) {
            if (request.startsWith(QLatin1String("keep:")))
                writer.keep("TS_NOTA", text(request.mid(5).toStdString()), 7);
            else if (request == QLatin1String("none"))
                writer.keep(
                    "TS_NOTA", [] { return std::nullopt; }, 7);
            else
                writer.drop("TS_NOTA");
            // Each request on its own, and all of them queued at once, end the same.
            if (QTest::currentDataTag() != QLatin1String("kept again"))
                writer.finish();
        }
        writer.finish();
        QCOMPARE(listed(writer.store()), left);
    }

    // What was asked is written before the writer goes; a failure reaches the handler
    // and stops nothing after it.
    void aWriterFinishesItsWorkAndReportsFailures()
    {
        std::atomic<int> failures = 0;
        {
            RecoveryWriter writer(RecoveryStore("/data/CALEND"), [&failures](const Error &) { ++failures; });
            writer.keep(
                "TS_EXEC", [] { return std::optional<std::string>("a\nb"); }, 7);
        }
        QCOMPARE(listed(RecoveryStore("/data/CALEND")), QStringList{"TS_EXEC.txt TS_EXEC=a\nb"});
        QCOMPARE(failures.load(), 0);

        const fs::path other = RecoveryStore("/other/CALEND").folder();
        fs::create_directories(other.parent_path());
        putContents(other, "a file where the folder goes");
        RecoveryWriter writer(RecoveryStore("/other/CALEND"), [&failures](const Error &) { ++failures; });
        writer.keep("TS_NOTA", text("lost"), 7);
        writer.finish();
        QCOMPARE(failures.load(), 1);
        QCOMPARE(contents(other), std::string("a file where the folder goes"));
    }

    // A copy tells what the page's file held when the text was typed; one that does not
    // say (written before copies said it) is read whole.
    void aCopyKnowsWhatItWasTypedOver_data()
    {
        QTest::addColumn<QByteArray>("onDisk");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qulonglong>("base"); // 0: none
        QTest::newRow("with its base") << QByteArray("#calendario base=00000000abcdef12\nline 1\nline 2")
                                       << "line 1\nline 2" << qulonglong(0xabcdef12);
        QTest::newRow("without") << QByteArray("line 1\nline 2") << "line 1\nline 2" << qulonglong(0);
        QTest::newRow("a base cut short")
            << QByteArray("#calendario base=abc\nline 1") << "#calendario base=abc\nline 1" << qulonglong(0);
    }
    void aCopyKnowsWhatItWasTypedOver()
    {
        QFETCH(QByteArray, onDisk);
        QFETCH(QString, text);
        QFETCH(qulonglong, base);
        const RecoveryStore store("/data/CALEND");
        store.keep("TS_NOTA", "written by the program", 0xabcdef12);
        QCOMPARE(store.copies().at(0).base, std::optional<std::uint64_t>(0xabcdef12));
        putContents(store.folder() / "TS_NOTA.txt", onDisk.toStdString());
        const RecoveryStore::Copy copy = store.copies().at(0);
        QCOMPARE(QString::fromStdString(copy.utf8), text);
        QCOMPARE(copy.base, base ? std::optional<std::uint64_t>(base) : std::nullopt);
    }

    // A copy set aside keeps its page and is never replaced by the page's next copy.
    void aCopySetAsideStaysBesideTheNextOne()
    {
        const RecoveryStore store("/data/CALEND");
        store.keep("TS_SITE", "first", 7);
        for (RecoveryStore::Copy &copy : store.copies())
            store.setAside(copy);
        store.keep("TS_SITE", "second", 7);
        for (RecoveryStore::Copy &copy : store.copies())
            store.setAside(copy);
        store.keep("TS_SITE", "third", 7);
        QCOMPARE(listed(store), (QStringList{"TS_SITE.1.txt TS_SITE=first", "TS_SITE.2.txt TS_SITE=second",
                                             "TS_SITE.txt TS_SITE=third"}));
        // Setting aside one already aside moves nothing; a drop by page takes the newest only.
        for (RecoveryStore::Copy &copy : store.copies()) {
            if (copy.file.filename() == "TS_SITE.1.txt")
                store.setAside(copy);
        }
        store.drop("TS_SITE");
        QCOMPARE(listed(store), (QStringList{"TS_SITE.1.txt TS_SITE=first", "TS_SITE.2.txt TS_SITE=second"}));
    }

    // A run killed while writing a copy leaves a temporary file of it: an unfinished
    // one goes at the next start, a whole one becomes the copy, one being written now
    // stays; the copy and what was left of it go once the user has answered.
    void unfinishedCopiesAreSettledAtStart_data()
    {
        QTest::addColumn<QString>("left"); // the temporary file holds: "cut", "whole", "whole, running"
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<bool>("temporaryStays");
        const QString older = QStringLiteral("TS_NOTA.txt TS_NOTA=typed first");
        QTest::newRow("cut") << "cut" << QStringList{older} << false;
        QTest::newRow("whole") << "whole" << QStringList{"TS_NOTA.txt TS_NOTA=typed first, then more"}
                               << false;
        QTest::newRow("whole, being written now") << "whole, running" << QStringList{older} << true;
    }
    void unfinishedCopiesAreSettledAtStart()
    {
        QFETCH(QString, left);
        QFETCH(QStringList, offered);
        QFETCH(bool, temporaryStays);
        const RecoveryStore store("/data/CALEND");
        store.keep("TS_NOTA", "typed first", 7);
        const std::string whole = "#calendario base=0000000000000007\ntyped first, then more";
        const long owner = left.endsWith(QLatin1String("running")) ? long(QCoreApplication::applicationPid())
                                                                   : endedProcessId();
        const fs::path temporary = store.folder() / temporaryOf("TS_NOTA.txt", owner, whole);
        putContents(temporary, left == QLatin1String("cut") ? whole.substr(0, 20) : whole);

        QCOMPARE(listed(store), offered);
        QCOMPARE(fs::exists(temporary), temporaryStays);
        if (temporaryStays)
            return;
        // Answered: the copy goes, and what an ended run left of it with it.
        const fs::path leftOfIt = store.folder() / ("TS_NOTA.txt.tmp-" + std::to_string(endedProcessId()));
        const RecoveryStore::Copy answered = store.copies().at(0);
        putContents(leftOfIt, "typed fir");
        store.drop(answered);
        QCOMPARE(entryCount(store.folder()), 0);
    }

private:
    std::unique_ptr<QTemporaryDir> state_;
};

QTEST_MAIN(TestRecoveryStore)
#include "test_recovery_store.moc"
