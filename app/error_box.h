// The program's one error box.
#pragma once

#include <QString>

class QWidget;

namespace calend {

inline constexpr const char16_t *kApplicationTitle = u"Calendário QUORVAN";

// The message as shown: a full stop is added when its last character sorts after
// "." (an empty message stays empty).
QString errorBoxText(const QString &message);

// Title "Calendário QUORVAN", error icon, one OK button.
void showErrorBox(QWidget *parent, const QString &message);

} // namespace calend
