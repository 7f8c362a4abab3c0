#include "memo_text.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace calend {

namespace {

QString withMemoLineBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

QString memoText(const QPlainTextEdit &memo)
{
    // The raw text: toPlainText() would turn a no-break space into a space.
    QString text = memo.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

void setMemoText(QPlainTextEdit &memo, const QString &text)
{
    const QString lines = withMemoLineBreaks(text);
    if (memoText(memo) != QString(lines).replace(QLatin1Char('\n'), QStringLiteral("\r\n")))
        memo.setPlainText(lines);
}

} // namespace calend
