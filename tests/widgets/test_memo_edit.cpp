// A memo's very long lines: shown in pieces so a keystroke lays out little, while the
// text read back, typed into, pasted and copied stays the stored line.
#include "tests/support/long_line.h"
#include "widgets/memo_edit.h"
#include "widgets/memo_text.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>

using namespace calend;

namespace {

// Checks that a memo splits long lines into several text blocks for display while memoText still
// gives the stored line. The tests load text with setMemoText, then edit through key presses, undo
// and the clipboard, and compare what is read back. The helper here finds the longest block, which
// shows whether a line was really split; reading back alone could not tell.
int longestBlock(const QPlainTextEdit &memo)
{
    // QTextBlock::length() counts the block's separator, so one is taken off and an empty block
    // counts as 0.
    int longest = 0;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next())
        longest = std::max(longest, block.length() - 1);
    return longest;
}

} // namespace

class TestMemoEdit : public QObject
{
    Q_OBJECT

private slots:
    void longLinesAreShownInPiecesAndReadBackWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("one line, no space") << longLine(5 * kLongLine + 7);
        QTest::newRow("lines around it, CR LF")
            << QStringLiteral("a\r\n") + longLine(3 * kLongLine) + QStringLiteral("\r\n\r\nb\r\n");
        QTest::newRow("words") << QStringLiteral("palavra ").repeated(kLongLine);
        // The emoji's two units sit on either side of offset kLongLine, so a cut at exactly that
        // length would split the pair. The no-break spaces must also come back as such, though
        // Qt's own plain text turns them into ordinary spaces.
        QTest::newRow("no-break spaces and a pair") << QString(QChar(0xA0)).repeated(kLongLine - 1) +
                                                           QStringLiteral("\U0001F600") + longLine(kLongLine);
    }
    void longLinesAreShownInPiecesAndReadBackWhole()
    {
        QFETCH(QString, text);
        MemoEdit memo;
        setMemoText(memo, text);
        QVERIFY2(longestBlock(memo) <= kLongLine, "a long line is laid out whole");
        QCOMPARE(memoText(memo), text);
        // Loading a text is not an edit: undo must not be able to take it away.
        QVERIFY(!memo.document()->isUndoAvailable());
    }

    // Each edit at the place where two pieces of a line meet.
    void editsAtASoftBreak_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("offset"); // from the start of the second piece
        QTest::addColumn<QString>("expected");
        const QString line = longLine(2 * kLongLine);
        const QString head = line.left(kLongLine);
        const QString tail = line.mid(kLongLine);
        QTest::newRow("Return") << int(Qt::Key_Return) << 0 << head + QStringLiteral("\r\n") + tail;
        QTest::newRow("Return inside")
            << int(Qt::Key_Return) << 1 << head + tail.left(1) + QStringLiteral("\r\n") + tail.mid(1);
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << head.chopped(1) + tail;
        // Offset -1 is the end of the first piece. Delete there must take the first character of
        // the next piece, not merely the break between the two, which is no part of the text.
        QTest::newRow("Delete") << int(Qt::Key_Delete) << -1 << head + tail.mid(1);
        QTest::newRow("letter") << int(Qt::Key_X) << 0 << head + QStringLiteral("x") + tail;
    }
    void editsAtASoftBreak()
    {
        QFETCH(int, key);
        QFETCH(int, offset);
        QFETCH(QString, expected);
        MemoEdit memo;
        setMemoText(memo, longLine(2 * kLongLine));
        QTextCursor cursor = memo.textCursor();
        // Blocks are numbered from 0, so number 1 is the second piece of the line.
        cursor.setPosition(memo.document()->findBlockByNumber(1).position() + offset);
        memo.setTextCursor(cursor);
        QTest::keyClick(&memo, Qt::Key(key));
        QCOMPARE(memoText(memo), expected);
        // A single undo must restore the line, so whatever the edit did to the pieces belongs to
        // the same step.
        memo.undo();
        QCOMPARE(memoText(memo), longLine(2 * kLongLine));
    }

    // A paste brings its lines in as lines, and a copy takes the line as stored.
    void pasteAndCopy()
    {
        MemoEdit memo;
        const QString line = longLine(2 * kLongLine);
        setMemoText(memo, line);
        QTextCursor cursor = memo.textCursor();
        // One character into the second piece, which is why the expected text splits the line at
        // kLongLine + 1.
        cursor.setPosition(memo.document()->findBlockByNumber(1).position() + 1);
        memo.setTextCursor(cursor);
        // Mixes both kinds of line ending; each reads back as CR LF.
        QApplication::clipboard()->setText(QStringLiteral("1\n2\r\n") + longLine(3 * kLongLine));
        memo.paste();
        const QString pasted = line.left(kLongLine + 1) + QStringLiteral("1\r\n2\r\n") +
                               longLine(3 * kLongLine) + line.mid(kLongLine + 1);
        QCOMPARE(memoText(memo), pasted);
        // The pasted line's last piece joins what followed the caret.
        QVERIFY(longestBlock(memo) <= 2 * kLongLine);
        memo.selectAll();
        memo.copy();
        // The clipboard gets plain LF endings and no trace of the breaks between pieces.
        QCOMPARE(QApplication::clipboard()->text(),
                 QString(pasted).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
};

QTEST_MAIN(TestMemoEdit)
#include "test_memo_edit.moc"
