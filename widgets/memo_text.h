// The text of a multi-line memo as the program stores it: lines separated by
// CR LF, every character as typed (a no-break space stays one).
#pragma once

#include <QString>

class QPlainTextEdit;

namespace calend {

QString memoText(const QPlainTextEdit &memo);

// Puts a text (CR LF, lone CR or LF line breaks) into the memo. The text it
// already holds changes nothing: caret, scroll position and change signal stay.
void setMemoText(QPlainTextEdit &memo, const QString &text);

} // namespace calend
