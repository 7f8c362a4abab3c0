#include "find_field.h"

#include "storage/row_search.h"
#include "widgets/cp1252.h"

#include <QKeyEvent>
#include <QShortcut>

namespace calend {

namespace {

// The letters without their accents, where the code page cannot hold the accented one.
QString withoutMarks(const QString &typed)
{
    QString plain;
    for (const QChar c : typed.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            plain += c;
    }
    return plain.normalized(QString::NormalizationForm_C);
}

} // namespace

QKeySequence findKeys()
{
    return QKeySequence(Qt::CTRL | Qt::Key_F);
}

FindField::FindField(QWidget *page, const char *name) : QLineEdit(page)
{
    setObjectName(QLatin1String(name));
    setPlaceholderText(QStringLiteral("Procurar"));
    setAccessibleName(QStringLiteral("Procurar"));
    hide();
    auto *shortcut = new QShortcut(findKeys(), page);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, &FindField::openField);
}

void FindField::openField()
{
    const bool wasHidden = isHidden();
    // Made when first opened: its icon comes from the desktop's icon theme, whose first
    // look-up would cost start-up a fifth of its work for a field seldom opened.
    setClearButtonEnabled(true);
    show();
    setFocus(Qt::ShortcutFocusReason);
    selectAll();
    if (wasHidden)
        emit opened();
}

void FindField::closeField()
{
    clear();
    hide();
    emit closed();
}

std::vector<std::string> FindField::words() const
{
    return searchWords(toCp1252(withoutMarks(text())));
}

void FindField::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
        closeField();
        return;
    case Qt::Key_Down:
        emit downPressed();
        return;
    case Qt::Key_F3:
        if (modifiers == Qt::ShiftModifier)
            emit previousWanted();
        else
            emit nextWanted();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers == Qt::ShiftModifier) {
            emit previousWanted();
            return;
        }
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace calend
