#include "memo_text.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace calend {

namespace {

constexpr int kSoftBreakProperty = QTextFormat::UserProperty + 1;
// Set on a document once it may hold soft breaks: without them its raw text is read whole.
const char *const kHasSoftBreaks = "calendHasSoftBreaks";

QString withMemoLineBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

bool hasLongLine(const QString &lines)
{
    qsizetype start = 0;
    while (start <= lines.size()) {
        qsizetype end = lines.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = lines.size();
        if (end - start > kLongLine)
            return true;
        start = end + 1;
    }
    return false;
}

// Where a piece of a long line ends: after a space in its second half if there is
// one, so the pieces read like wrapped lines, and never inside a surrogate pair.
qsizetype pieceEnd(QStringView line, qsizetype start)
{
    qsizetype end = start + kLongLine;
    if (end >= line.size())
        return line.size();
    // Only the piece's second half is searched: the whole line would make it quadratic.
    const qsizetype half = start + kLongLine / 2;
    const qsizetype space = line.sliced(half, end - half).lastIndexOf(QLatin1Char(' '));
    if (space >= 0)
        return half + space + 1;
    if (line[end].isLowSurrogate())
        --end;
    return end;
}

QTextBlockFormat softBreak(QTextBlockFormat format)
{
    format.setProperty(kSoftBreakProperty, true);
    return format;
}

void insertLine(QTextCursor &cursor, QStringView line)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = pieceEnd(line, start);
        cursor.insertText(line.mid(start, end - start).toString());
        if (end >= line.size())
            return;
        cursor.insertBlock(softBreak(cursor.blockFormat()));
        start = end;
    }
}

} // namespace

QString withStoredLineBreaks(QString text)
{
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

bool continuesLine(const QTextBlock &block)
{
    return block.blockFormat().boolProperty(kSoftBreakProperty);
}

QTextBlockFormat withoutSoftBreak(QTextBlockFormat format)
{
    format.clearProperty(kSoftBreakProperty);
    return format;
}

void insertMemoLines(QTextCursor &cursor, const QString &lines)
{
    if (hasLongLine(lines))
        cursor.document()->setProperty(kHasSoftBreaks, true);
    bool first = true;
    for (const QStringView line : QStringView(lines).split(QLatin1Char('\n'))) {
        if (!first)
            cursor.insertBlock(withoutSoftBreak(cursor.blockFormat()));
        first = false;
        insertLine(cursor, line);
    }
}

QString memoText(const QTextDocument &document, int from, int to)
{
    if (!document.property(kHasSoftBreaks).toBool()) {
        QTextCursor range(const_cast<QTextDocument *>(&document));
        range.setPosition(from);
        range.setPosition(to, QTextCursor::KeepAnchor);
        // The raw text: selectedText() keeps a no-break space, toPlainText() would not.
        return withStoredLineBreaks(from == 0 && to >= document.characterCount() - 1 ? document.toRawText()
                                                                                     : range.selectedText());
    }
    QString text;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.position() > from && !continuesLine(block))
            text += QStringLiteral("\r\n");
        const int start = std::max(from - block.position(), 0);
        const int end = std::min(to - block.position(), block.length() - 1);
        text += block.text().mid(start, end - start);
    }
    return withStoredLineBreaks(text);
}

QString memoText(const QPlainTextEdit &memo)
{
    const QTextDocument &document = *memo.document();
    return memoText(document, 0, document.characterCount() - 1);
}

void setMemoText(QPlainTextEdit &memo, const QString &text)
{
    const QString lines = withMemoLineBreaks(text);
    if (memoText(memo) == QString(lines).replace(QLatin1Char('\n'), QStringLiteral("\r\n")))
        return;
    QTextDocument &document = *memo.document();
    document.setProperty(kHasSoftBreaks, false);
    if (!hasLongLine(lines)) {
        memo.setPlainText(lines);
        return;
    }
    // As setPlainText does: one change signal, no undo step, the view at the top.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat(withoutSoftBreak(cursor.blockFormat()));
    insertMemoLines(cursor, lines);
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
    document.setModified(false);
    memo.moveCursor(QTextCursor::Start);
}

} // namespace calend
