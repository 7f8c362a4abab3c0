// Find in a text, as Qt's editors do: typing goes to the first place from the caret
// holding what is typed (case and accents ignored), Return and F3 to the next one,
// Shift+Return and Shift+F3 to the one before, both around the end of the text;
// Escape closes the field, and the place found stays selected in the text.
#pragma once

#include <QObject>

class QPlainTextEdit;
class QRegularExpression;

namespace calend {

class FindField;

class TextFind : public QObject
{
    Q_OBJECT

public:
    TextFind(FindField &field, QPlainTextEdit &text);

    // The next or previous place from the selection; false when there is none.
    bool findNext();
    bool findPrevious();

private:
    // From the start of the selection, so each key typed extends the place found.
    void search();
    bool find(bool backward, bool fromSelectionStart);

    FindField &field_;
    QPlainTextEdit &text_;
};

// What finds `typed` in a text: any letter with or without its accents, either case.
QRegularExpression foldingPattern(const QString &typed);

} // namespace calend
