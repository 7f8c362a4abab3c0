/*
 * Turns typed text into a regular expression blind to case and accents, and selects its matches in
 * the text. The field's signals lead to find(), which starts at the present selection and tries
 * once more from the far edge. The object is a child of the field and is deleted with it, while
 * the text is only referenced.
 */
#include "text_find.h"

#include "find_field.h"
#include "storage/row_search.h"
#include "widgets/cp1252.h"

#include <array>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>

namespace calend {

namespace {

// The characters of Windows-1252 by their folded byte: what each typed letter may be.
const std::array<QString, 256> &lettersByFold()
{
    static const std::array<QString, 256> letters = [] {
        std::array<QString, 256> byFold;
        // Control bytes and the space get no entry of their own. Bytes shown as "?" are left out
        // too, and foldingPattern falls back to the typed character where an entry is missing.
        for (int byte = 0x21; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            const QString shown = fromCp1252(std::string_view(&c, 1));
            if (shown.size() == 1 && shown != QStringLiteral("?"))
                byFold[static_cast<unsigned char>(foldedByte(c))] += shown;
        }
        return byFold;
    }();
    return letters;
}

} // namespace

QRegularExpression foldingPattern(const QString &typed)
{
    QString pattern;
    for (const QChar c : typed) {
        const std::string byte = toCp1252(QString(c));
        // A letter the code page lacks, or a space, is found as it is typed.
        const bool asTyped =
            byte.size() != 1 || (byte == "?" && c != QLatin1Char('?')) || foldedByte(byte.front()) == ' ';
        const QString &same =
            asTyped ? QString() : lettersByFold()[static_cast<unsigned char>(foldedByte(byte.front()))];
        // An empty entry would give "[]", which is no valid class, and a single letter needs none.
        // With more, the typed letter becomes a class of all that share its fold.
        if (same.size() < 2)
            pattern += QRegularExpression::escape(QString(c));
        else
            pattern += QLatin1Char('[') + QRegularExpression::escape(same) + QLatin1Char(']');
    }
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

TextFind::TextFind(FindField &field, QPlainTextEdit &text) : QObject(&field), field_(field), text_(text)
{
    // textEdited reports the user's typing only, so text set by the program starts no search.
    connect(&field_, &QLineEdit::textEdited, this, &TextFind::search);
    connect(&field_, &QLineEdit::returnPressed, this, &TextFind::findNext);
    connect(&field_, &FindField::nextWanted, this, &TextFind::findNext);
    connect(&field_, &FindField::previousWanted, this, &TextFind::findPrevious);
    connect(&field_, &FindField::downPressed, this, [this] { text_.setFocus(Qt::OtherFocusReason); });
    connect(&field_, &FindField::closed, this, [this] { text_.setFocus(Qt::OtherFocusReason); });
}

void TextFind::search()
{
    if (field_.text().isEmpty()) {
        QTextCursor cursor = text_.textCursor();
        // With nothing to find, the selection shrinks to its start, and the next typing searches
        // from there.
        cursor.setPosition(cursor.selectionStart());
        text_.setTextCursor(cursor);
        return;
    }
    find(false, true);
}

bool TextFind::findNext()
{
    return find(false, false);
}

bool TextFind::findPrevious()
{
    return find(true, false);
}

bool TextFind::find(bool backward, bool fromSelectionStart)
{
    if (field_.text().isEmpty())
        return false;
    const QRegularExpression pattern = foldingPattern(field_.text());
    QTextDocument &document = *text_.document();
    const QTextCursor selection = text_.textCursor();
    QTextCursor from = selection;
    // Collapses the copy to the start of the selection, so selectionEnd() below gives that start.
    // With "ca" selected in "cat", typing "cat" finds the same place again, not a later one.
    if (fromSelectionStart)
        from.setPosition(selection.selectionStart());
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // A backward search begins before the selection and a plain forward one after it, so the
    // present match is not found at once again.
    QTextCursor found =
        document.find(pattern, backward ? selection.selectionStart() : from.selectionEnd(), flags);
    if (found.isNull()) {
        // Around the end (or the start) of the text.
        QTextCursor edge(&document);
        edge.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        // This second search may come back to the present match when it is the only one; that
        // still counts as found.
        found = document.find(pattern, edge, flags);
    }
    if (found.isNull())
        return false;
    text_.setTextCursor(found);
    return true;
}

} // namespace calend
