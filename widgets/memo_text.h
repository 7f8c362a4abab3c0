// The text of a multi-line memo as the program stores it: lines separated by
// CR LF, every character as typed (a no-break space stays one).
//
// A line with no room to break is laid out whole on every keystroke, and one of a
// few megabytes takes minutes. So a very long line is shown as a run of blocks of
// at most kLongLine characters, joined by soft breaks: the blocks after the first
// carry a mark, and the text reads them back as the one line they are.
#pragma once

#include <QString>

class QPlainTextEdit;
class QTextBlock;
class QTextBlockFormat;
class QTextCursor;
class QTextDocument;

namespace calend {

// Lines longer than this are shown in pieces of at most this many characters.
constexpr int kLongLine = 2000;

QString memoText(const QPlainTextEdit &memo);
// The stored text from position `from` to `to` of the memo's document.
QString memoText(const QTextDocument &document, int from, int to);

// Puts a text (CR LF, lone CR or LF line breaks) into the memo. The text it
// already holds changes nothing: caret, scroll position and change signal stay.
void setMemoText(QPlainTextEdit &memo, const QString &text);

// A memo's raw text (or a block's) with its line and paragraph separators as stored: CR LF.
QString withStoredLineBreaks(QString text);

// A block that continues the line of the block before it.
bool continuesLine(const QTextBlock &block);
QTextBlockFormat withoutSoftBreak(QTextBlockFormat format);
// Inserts lines separated by LF at the cursor, very long ones in pieces.
void insertMemoLines(QTextCursor &cursor, const QString &lines);

} // namespace calend
