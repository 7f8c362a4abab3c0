/*
 * Builds flat or raised icon buttons and the framed bars for them, and writes a button's shortcut
 * keys into its texts. Nothing here binds a key: the sequences are turned into words and no more.
 */
#include "tool_button.h"

#include <QFrame>
#include <QStringList>
#include <QToolButton>

namespace calend {

QToolButton *makeToolButton(QWidget *parent, const char *name, const QString &hint, const QIcon &icon,
                            const QRect &geometry, bool flat)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    // showKeysInHint reads the hint back from here, so the accessible name must stay free of key
    // names.
    button->setAccessibleName(hint);
    button->setIcon(icon);
    button->setIconSize(QSize(18, 18));
    button->setAutoRaise(flat);
    button->setFocusPolicy(Qt::TabFocus);
    button->setGeometry(geometry);
    return button;
}

QKeySequence saveKeys()
{
    return QKeySequence(Qt::CTRL | Qt::Key_S);
}

void showKeysInHint(QToolButton *button, const QKeySequence &keys)
{
    // Starts from the accessible name, not the present tooltip, so a second call replaces the keys
    // instead of adding another pair of brackets.
    button->setToolTip(button->accessibleName() + QStringLiteral(" (") +
                       keys.toString(QKeySequence::NativeText) + QLatin1Char(')'));
}

void describeKeys(QToolButton *button, const QList<QKeySequence> &keys, const QString &where)
{
    QStringList names;
    for (const QKeySequence &key : keys)
        names << key.toString(QKeySequence::NativeText);
    // One key, or an empty list, takes the singular word; two or more take the plural and are
    // joined by commas.
    QString description = (keys.size() > 1 ? QStringLiteral("Teclas: ") : QStringLiteral("Tecla: ")) +
                          names.join(QStringLiteral(", "));
    if (!where.isEmpty())
        description += QLatin1Char(' ') + where;
    button->setAccessibleDescription(description);
}

QFrame *makeButtonBar(QWidget *parent, const char *name, int height)
{
    auto *bar = new QFrame(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setFrameShadow(QFrame::Raised);
    bar->setFixedHeight(height);
    bar->setMinimumWidth(0);
    bar->setAutoFillBackground(true);
    return bar;
}

} // namespace calend
