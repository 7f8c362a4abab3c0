// The memo's mirror reads as the memo does after any edit: typing, deleting across
// pieces, pastes of long lines (soft breaks), line breaks at a soft break, undo and
// redo, and whole replaces.
#include "tests/support/long_line.h"
#include "widgets/memo_edit.h"
#include "widgets/memo_mirror.h"
#include "widgets/memo_text.h"

#include <QApplication>
#include <QClipboard>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>

using namespace calend;

namespace {

void placeCursor(MemoEdit &memo, int position, int anchor)
{
    const int end = memo.document()->characterCount() - 1;
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(std::clamp(anchor, 0, end));
    cursor.setPosition(std::clamp(position, 0, end), QTextCursor::KeepAnchor);
    memo.setTextCursor(cursor);
}

// Where an edit goes: anywhere, or half the time where two pieces of a long line meet.
int editPlace(const MemoEdit &memo, QRandomGenerator &random)
{
    QList<int> softBreaks;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
        if (continuesLine(block))
            softBreaks += block.position();
    }
    if (!softBreaks.isEmpty() && random.bounded(2) == 0)
        return softBreaks[static_cast<int>(random.bounded(softBreaks.size()))] -
               static_cast<int>(random.bounded(2));
    const int end = memo.document()->characterCount() - 1;
    return end > 0 ? static_cast<int>(random.bounded(end + 1)) : 0;
}

// One edit a user could make, chosen by the generator; returns what it did.
QString editOnce(MemoEdit &memo, QRandomGenerator &random)
{
    const int at = editPlace(memo, random);
    switch (random.bounded(9)) {
    case 0:
        placeCursor(memo, at, at);
        QTest::keyClicks(&memo, QStringLiteral("xy"));
        return QStringLiteral("type at %1").arg(at);
    case 1:
        placeCursor(memo, at, at);
        QTest::keyClick(&memo, Qt::Key_Return);
        return QStringLiteral("Return at %1").arg(at);
    case 2:
        placeCursor(memo, at, at);
        QTest::keyClick(&memo, Qt::Key_Backspace);
        return QStringLiteral("Backspace at %1").arg(at);
    case 3: {
        const int to = at + static_cast<int>(random.bounded(40));
        placeCursor(memo, to, at);
        QTest::keyClick(&memo, Qt::Key_Delete);
        return QStringLiteral("delete %1..%2").arg(at).arg(to);
    }
    case 4:
        placeCursor(memo, at, at);
        QApplication::clipboard()->setText(QStringLiteral("1\n") + longLine(2 * kLongLine + 5) +
                                           QStringLiteral("\r\n2"));
        memo.paste();
        return QStringLiteral("paste a long line at %1").arg(at);
    case 5:
        placeCursor(memo, at, at);
        QApplication::clipboard()->setText(QStringLiteral("\U0001F600\u00E7"));
        memo.paste();
        return QStringLiteral("paste a pair at %1").arg(at);
    case 6:
        memo.undo();
        return QStringLiteral("undo");
    case 7:
        memo.redo();
        return QStringLiteral("redo");
    default:
        if (random.bounded(4) != 0)
            return editOnce(memo, random);
        setMemoText(memo, random.bounded(2) ? longLine(3 * kLongLine) : QStringLiteral("a\r\nb"));
        return QStringLiteral("replace all");
    }
}

} // namespace

class TestMemoMirror : public QObject
{
    Q_OBJECT

private slots:
    void readsAsTheMemoAfterEveryEdit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pieceLength");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("empty, tiny pieces") << QString() << 3 << 1u;
        QTest::newRow("short lines") << QStringLiteral("um\r\ndois\r\n\r\ntrês\r\n").repeated(20) << 7 << 2u;
        QTest::newRow("a long line in pieces")
            << QStringLiteral("a\r\n") + longLine(3 * kLongLine) << 5 << 3u;
        QTest::newRow("long lines, large pieces")
            << (longLine(2 * kLongLine + 1) + QStringLiteral("\r\n")).repeated(3) << 1000 << 4u;
        QTest::newRow("pairs and no-break spaces")
            << QStringLiteral("\U0001F600\u00A0x\r\n").repeated(30) << 2 << 5u;
    }
    void readsAsTheMemoAfterEveryEdit()
    {
        QFETCH(QString, text);
        QFETCH(int, pieceLength);
        QFETCH(quint32, seed);
        MemoEdit memo;
        setMemoText(memo, text);
        MemoMirror mirror(*memo.document(), pieceLength);
        QRandomGenerator random(seed);
        QStringList edits;
        for (int i = 0; i < 300; ++i) {
            edits += editOnce(memo, random);
            // Now and then an idle turn reads on; most edits meet a mirror read in part.
            if (random.bounded(3) == 0) {
                QCoreApplication::processEvents();
                edits += QStringLiteral("idle");
            }
            if (i % 10 != 9)
                continue;
            const QString mirrored = mirror.take()();
            if (mirrored != memoText(memo))
                QFAIL(qPrintable(QStringLiteral("after: ") + edits.join(QStringLiteral("; "))));
        }
    }

    // A large text is read in idle turns, not while it is put in the memo.
    void aLargeTextIsReadWhileIdle()
    {
        MemoEdit memo;
        MemoMirror mirror(*memo.document(), 4);
        setMemoText(memo, longLine(10 * kLongLine));
        QVERIFY(!mirror.complete());
        QTRY_VERIFY(mirror.complete());
        QCOMPARE(mirror.take()(), longLine(10 * kLongLine));
    }

    // An edit from the part read to far past it, before the idle turns are done.
    void anEditAcrossWhatIsRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        const QString lines = QStringLiteral("linha\r\n").repeated(5000);
        QTest::newRow("most of the lines taken out") << lines << 10 << 25000;
        QTest::newRow("from the very start") << lines << 0 << 20000;
        QTest::newRow("all but the end") << lines << 1 << 29990;
        QTest::newRow("a long line in pieces") << longLine(10 * kLongLine) << 10 << 9 * kLongLine;
    }
    void anEditAcrossWhatIsRead()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, to);
        MemoEdit memo;
        MemoMirror mirror(*memo.document(), 4);
        setMemoText(memo, text);
        QCoreApplication::processEvents(); // one idle turn: a part is read
        QVERIFY(!mirror.complete());
        placeCursor(memo, to, from);
        QTest::keyClick(&memo, Qt::Key_Delete);
        QCOMPARE(mirror.take()(), memoText(memo));
    }

    // What was taken stays as it was while typing goes on.
    void aTakenCopyKeepsItsText()
    {
        MemoEdit memo;
        setMemoText(memo, longLine(50));
        MemoMirror mirror(*memo.document(), 8);
        const auto taken = mirror.take();
        placeCursor(memo, 20, 20);
        QTest::keyClicks(&memo, QStringLiteral("zz"));
        QCOMPARE(taken(), longLine(50));
    }
};

QTEST_MAIN(TestMemoMirror)
#include "test_memo_mirror.moc"
