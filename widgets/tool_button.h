// The program's picture buttons: a fixed place, a hint shown on hover that is
// also the accessible name, and flat or raised.
#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QRect>
#include <QString>

class QFrame;
class QToolButton;
class QWidget;

namespace calend {

QToolButton *makeToolButton(QWidget *parent, const char *name, const QString &hint, const QIcon &icon,
                            const QRect &geometry, bool flat = true);

// The keys that press a page's own save button.
QKeySequence saveKeys();

// Names the button's keys after its hint in the tooltip ("Salva a tabela (Ctrl+S)");
// the accessible name stays the hint alone.
void showKeysInHint(QToolButton *button, const QKeySequence &keys);

// Names the keys that do what the button does in its accessible description
// ("Teclas: Ctrl+Acima na tabela"); the hint stays as it is.
void describeKeys(QToolButton *button, const QList<QKeySequence> &keys, const QString &where = {});

// A button bar along the top of a page or window.
QFrame *makeButtonBar(QWidget *parent, const char *name, int height);

} // namespace calend
