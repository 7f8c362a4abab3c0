/*
 * Keeps soft breaks, the block borders inside one long line, from behaving like text. Keys that
 * would go wrong there are tried first in editAtSoftBreak(), and the rest go to QPlainTextEdit.
 * Paste and copy pass through insertMemoLines() and memoText(), which add and drop those breaks.
 */
#include "memo_edit.h"

#include "memo_text.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

namespace calend {

MemoEdit::MemoEdit(QWidget *parent) : QPlainTextEdit(parent) {}

void MemoEdit::keyPressEvent(QKeyEvent *event)
{
    if (!isReadOnly() && editAtSoftBreak(event)) {
        event->accept();
        ensureCursorVisible();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Only the keys whose plain meaning would change the text wrongly at a soft break.
bool MemoEdit::editAtSoftBreak(QKeyEvent *event)
{
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        return false;
    const QTextBlock block = cursor.block();
    if (event->matches(QKeySequence::InsertParagraphSeparator) && continuesLine(block)) {
        // A new block would copy the mark and join the lines again.
        cursor.insertBlock(withoutSoftBreak(cursor.blockFormat()));
    } else if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier &&
               cursor.atBlockStart() && continuesLine(block) && block.previous().length() > 1) {
        // With a piece of four characters at 0 to 3 and the break at 4, the cursor goes from 5 to
        // 4 and the character at 3 is deleted; the break stays.
        cursor.setPosition(cursor.position() - 1);
        cursor.deletePreviousChar();
    } else if (event->matches(QKeySequence::Delete) && cursor.atBlockEnd() && continuesLine(block.next()) &&
               block.next().length() > 1) {
        cursor.setPosition(cursor.position() + 1);
        cursor.deleteChar();
    } else {
        return false;
    }
    // textCursor() returned a copy, so the widget's own cursor moves only when it is set back.
    setTextCursor(cursor);
    return true;
}

void MemoEdit::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QString lines = source->text();
    // Pairs go first, or each CR LF would become two breaks.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextCursor cursor = textCursor();
    // One edit block makes replacing the selection a single undo step.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    insertMemoLines(cursor, lines);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

QMimeData *MemoEdit::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto *data = new QMimeData;
    QString text = memoText(*document(), cursor.selectionStart(), cursor.selectionEnd());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    data->setText(text);
    return data;
}

} // namespace calend
