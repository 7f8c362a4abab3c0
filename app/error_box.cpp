/*
 * Shows the program's two modal boxes, one for errors and one for questions with buttons named by
 * the caller. Each blocks in exec() until the user answers.
 */
#include "error_box.h"

#include <QMessageBox>
#include <QPushButton>

namespace calend {

QString errorBoxText(const QString &message)
{
    // "Falha" ends in "a", which sorts after ".", and becomes "Falha."; "Falha!" stays as it is.
    // The empty test comes first because back() needs a character.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showErrorBox(QWidget *parent, const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QString::fromUtf16(kApplicationTitle), errorBoxText(message),
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

int askQuestion(QWidget *parent, const Question &question)
{
    QMessageBox box(QMessageBox::Question, QString::fromUtf16(kApplicationTitle), question.text,
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("QuestionBox"));
    QList<QPushButton *> added;
    for (const QString &caption : question.buttons)
        added << box.addButton(caption, QMessageBox::ActionRole);
    if (question.defaultButton >= 0 && question.defaultButton < added.size())
        box.setDefaultButton(added.at(question.defaultButton));
    // Several action-role buttons give Qt no escape button of its own, and Escape would then do
    // nothing.
    if (!added.isEmpty())
        box.setEscapeButton(added.constLast());
    box.exec();
    const auto chosen = added.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
    // With no buttons given, the result is -1.
    return chosen >= 0 ? static_cast<int>(chosen) : static_cast<int>(added.size()) - 1;
}

} // namespace calend
