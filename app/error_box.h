// The program's error box and question box.
#pragma once

#include "documents/question.h"

#include <QString>

class QWidget;

namespace calend {

inline constexpr const char16_t *kApplicationTitle = u"Calendário QUORVAN";

// The message as shown: a full stop is added when its last character sorts after
// "." (an empty message stays empty).
QString errorBoxText(const QString &message);

// Title "Calendário QUORVAN", error icon, one OK button.
void showErrorBox(QWidget *parent, const QString &message);

// A question with the program's title and the given buttons, left to right;
// returns the index of the one chosen (Escape or the close box choose the last).
int askQuestion(QWidget *parent, const Question &question);

} // namespace calend
